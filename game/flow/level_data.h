#pragma once
// A level's data asset: the scene it plays in, the world's look and the
// spawn schedule. Loaded by resource path "Level/Level " + number, counted
// from 1.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tarnfell {

// The value is the index of the enemy's template in the spawner's list.
enum class EnemyType : int {
  Boat = 0,
  BoatWeak = 1,
  BoatStrong = 2,
  AirEnemy = 3,
  AirEnemyWeak = 4,
  AirEnemyStrong = 5,
};
// The name of the value is the name of the scene the level plays in.
enum class LevelType : int { Main = 0 };
// The index of the world's look.
enum class World : int { Desert = 0 };

std::string_view EnemyTypeName(EnemyType type);
std::string_view LevelTypeName(LevelType type);

// One group of the schedule.
struct SpawnData {
  std::vector<EnemyType> enemyType;  // spawned in order
  float spawnDelay = 0;              // pause after each enemy, the last one included
  float timeToNext = 0;              // further pause after the group
};

struct LevelData {
  LevelType levelType = LevelType::Main;
  World world = World::Desert;
  std::vector<SpawnData> spawnDatas;
};

// "Level/Level " + number.
std::string LevelPath(int number);

// Reads a level asset's JSON. Enumerations are given by name ("Boat") or by
// value (0); delays are finite and not negative. Throws platform::ResourceError
// naming `path` and the offending field.
LevelData ParseLevelData(const nlohmann::json& json, std::string_view path);

// How many level assets the campaign ships: numbers 1, 2, ... up to the first
// one missing.
int CampaignSize();
// The highest number of any level asset in the asset folder's "Level/"; more
// than CampaignSize() when one in the middle is missing.
int HighestLevelNumber();

// The level asset played as level `number` (from 1). Past the end of the
// campaign the levels loop: number n plays asset ((n - 1) mod size) + 1. A
// campaign with a level missing in the middle never loops: the missing level
// is an error, not another level played in its place.
struct LoadedLevel {
  LevelData data;
  std::string path;  // the asset actually read
};
// Throws platform::ResourceError naming the asset and what is wrong with it.
LoadedLevel ReadLevelData(int number);
// ReadLevelData, with a failure logged (naming the asset) and nothing given.
std::optional<LoadedLevel> LoadLevelData(int number);

}  // namespace tarnfell
