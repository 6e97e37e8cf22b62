#pragma once
// An enemy template's tuning from the scene's data file: the section named
// after the template ("Boat", "AirEnemyWeak", "Missile"), read through the
// enemy's field tables once when the scene is built and put on every copy
// the template makes.

#include <map>
#include <string>
#include <vector>

#include "game/enemies/enemy_ai.h"
#include "platform/engine/prefab.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class SceneSection;
}

namespace tarnfell {

// The templates an enemy may drop, by name ("FireRatePowerUp").
using DropTemplates = std::map<std::string, platform::Prefab, std::less<>>;

// The drop of boats and aircraft: names of templates in DropTemplates.
struct DropFields {
  std::vector<std::string> toDrop;

  static const platform::TuningTable<DropFields>& Tuning() {
    static const platform::TuningTable<DropFields> table("drop", {{"toDrop", &DropFields::toDrop}});
    return table;
  }
};

// Where the spawner puts enemies and where they go, and the aircraft's
// tracks: points of the scene, not fields of a component.
struct SpawnPlaceFields {
  platform::Vec3 spawnPosition{0, 0, 0};
  std::vector<platform::Vec3> toFollowPoints;

  static const platform::TuningTable<SpawnPlaceFields>& Tuning() {
    using F = SpawnPlaceFields;
    static const platform::TuningTable<F> table(
        "spawn places", {{"spawnPosition", &F::spawnPosition, {{-10000, 10000}}}, {"toFollowPoints", &F::toFollowPoints}});
    return table;
  }
};
struct AirTrackFields {
  std::vector<platform::Vec3> points;

  static const platform::TuningTable<AirTrackFields>& Tuning() {
    static const platform::TuningTable<AirTrackFields> table("air track", {{"points", &AirTrackFields::points}});
    return table;
  }
};

struct EnemyTuning {
  EnemyFields fields;
  std::vector<platform::Prefab> toDrop;

  // The section's values for EnemyFields; with `drops`, its toDrop as well
  // (an unknown name is logged and left out).
  void Read(const platform::SceneSection& section, const DropTemplates* drops = nullptr);
  void ApplyTo(EnemyAI& enemy) const;
};

// Registers the tables of the "Main" scene's sections with SceneValues, so
// that loading the scene fills in the defaults and ranges. Repeating it is
// harmless.
void RegisterMainTables();

}  // namespace tarnfell
