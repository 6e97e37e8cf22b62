#pragma once
// The spawner: runs the level's spawn schedule when the level starts, places
// each enemy on one of a row of lanes, keeps the list of living enemies,
// lends follow points and air spots, and declares the level won once the
// schedule has run out and nobody is left.
//
// Timing:
//   Awake     loads the level data for GameManager::Level() + 1; instance = this.
//   OnEnable  subscribes to OnStartGame (each raise starts one more schedule
//             run) and OnEndGame (deactivates the spawner's object, which
//             stops every run and the win check).
//   FixedUpdate  the win check: schedule done and no living enemy -> WinGame.

#include <optional>
#include <string>
#include <vector>

#include "game/flow/level_data.h"
#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

class EnemyAI;
class PossibleAirPath;

// Enemy templates by EnemyType value.
struct ObjectList {
  std::vector<platform::Prefab> objects;
};

// The lanes the spawner puts enemies in.
struct EnemySpawnFields {
  int spawnPositionCount = 1;   // lanes
  float distanceBetweenPositions = 1.0f;
  bool xAxis = true;  // lanes along world X, else along world Z

  static const platform::TuningTable<EnemySpawnFields>& Tuning() {
    using F = EnemySpawnFields;
    static const platform::TuningTable<F> table("EnemySpawn", {
        {"spawnPositionCount", &F::spawnPositionCount, {{1, 1000}}},
        {"distanceBetweenPositions", &F::distanceBetweenPositions, {{0, 1000}}},
        {"xAxis", &F::xAxis},
    });
    return table;
  }
};

class EnemySpawn : public platform::Component, public EnemySpawnFields {
 public:
  using ObjectHandle = platform::Handle<platform::GameObject>;

  // ---- Scene-set ----
  ObjectList enemyList;
  ObjectHandle spawnTransform;  // centre of the spawn row

  // Points lent to enemies; a claimed one leaves its list.
  std::vector<ObjectHandle> toFollowPoints;
  std::vector<ObjectHandle> toFollowDangerPoints;
  std::vector<ObjectHandle> airSpot;
  // Every living enemy and enemy missile; each adds itself when it starts
  // and removes itself when it dies.
  std::vector<ObjectHandle> enemies;
  // The flight paths, in priority order; a busy one stays listed.
  std::vector<platform::Handle<PossibleAirPath>> airPaths;

  int enemySpawned = 0;
  int enemyDead = 0;
  // The level's data; empty when the asset could not be loaded (the schedule
  // then never runs and the level cannot be won).
  std::optional<LevelData> levelData;

  static inline platform::Handle<EnemySpawn> instance;
  static inline int enemyInDangerZone = 0;
  // Raised with each enemy the schedule places, right after it is created.
  static inline platform::Event<platform::GameObject&, EnemyType> OnSpawn;

  // A uniformly random element, left in the list. The list must not be empty.
  ObjectHandle RandomToFollow();
  // RandomToFollow(), then removed from the list.
  ObjectHandle GetToFollow();
  ObjectHandle RandomToFollowDanger();
  // Counts a claim in enemyInDangerZone, then draws and removes a point.
  ObjectHandle GetToFollowDanger();
  // A uniformly random air spot, removed from the list.
  ObjectHandle GetAirPosition();
  // Gives `enemy` the first free air path; with none free the enemy leaves
  // at once, uncounted (EnemyAI::Leave), and its object is destroyed.
  void AssignAirPath(EnemyAI& enemy);

  bool endSpawn() const { return endSpawn_; }
  // Living enemies: entries whose object still exists.
  size_t LivingEnemyCount() const;

  // Where lane k lies, for a spawn point p (see Spawn).
  static platform::Vec3 LanePosition(platform::Vec3 p, int k, int count, float spacing, bool xAxis);

  // Tests only.
  static void ResetStaticsForTests() {
    instance.Reset();
    enemyInDangerZone = 0;
  }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  void StartGame();
  void OnEndGame();
  platform::Routine SpawnRoutine();
  // Places one enemy on a random lane; false when there is no template.
  bool Spawn(EnemyType enemyType);

  bool endSpawn_ = false;
};

}  // namespace tarnfell
