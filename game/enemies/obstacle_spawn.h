#pragma once
// Drops obstacles into the stream at a fixed rhythm, for the whole life of
// the scene: it does not wait for the level to start, nor stop at its end.
//
// Timing:
//   Start   Spawn() at once, then every `timeToSpawn` seconds (a delayed
//           call, cancelled with the component's object).
// Spawn places a uniformly chosen template at the spawner's position with no
// rotation and destroys that copy `timeToDestroy` seconds later.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

struct ObstacleSpawnFields {
  float timeToSpawn = 1.0f;    // seconds between spawns; must be positive
  float timeToDestroy = 10.0f; // lifetime of each copy

  static const platform::TuningTable<ObstacleSpawnFields>& Tuning() {
    using F = ObstacleSpawnFields;
    static const platform::TuningTable<F> table("ObstacleSpawn", {
        {"timeToSpawn", &F::timeToSpawn, {{0.01, 3600}}},
        {"timeToDestroy", &F::timeToDestroy, {{0, 3600}}},
    });
    return table;
  }
};

class ObstacleSpawn : public platform::Component, public ObstacleSpawnFields {
 public:
  // ---- Scene-set ----
  std::vector<platform::Prefab> obstacles;

  void Spawn();

 private:
  void Start() override;
};

}  // namespace tarnfell
