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

namespace tarnfell {

class ObstacleSpawn : public platform::Component {
 public:
  // ---- Scene-set ----
  std::vector<platform::Prefab> obstacles;
  float timeToSpawn = 1.0f;    // seconds between spawns; must be positive
  float timeToDestroy = 10.0f; // lifetime of each copy

  void Spawn();

 private:
  void Start() override;
};

}  // namespace tarnfell
