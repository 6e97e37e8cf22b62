/*
 * Spawns random obstacles on a repeating timer, each copy carrying its own delayed destruction.
 */
#include "game/enemies/obstacle_spawn.h"

#include <string>

#include "platform/engine/random.h"
#include "platform/log/log.h"

namespace tarnfell {

void ObstacleSpawn::Start() {
  Spawn();
  // The negated test also rejects NaN, which timeToSpawn <= 0 would let through.
  if (!(timeToSpawn > 0)) {
    platform::Log::Error("ObstacleSpawn on '" + gameObject().name() + "': timeToSpawn " +
                         std::to_string(timeToSpawn) + " is not positive; obstacles spawn only once");
    return;
  }
  InvokeRepeating(&ObstacleSpawn::Spawn, timeToSpawn, timeToSpawn);
}

void ObstacleSpawn::Spawn() {
  if (obstacles.empty()) return;
  // The upper bound is exclusive: three obstacles give 0, 1 or 2.
  const int i = platform::Random::Range(0, static_cast<int>(obstacles.size()));
  platform::GameObject& copy =
      platform::Instantiate(obstacles[static_cast<size_t>(i)], transform().position(), platform::Identity());
  platform::Destroy(copy, timeToDestroy);
}

}  // namespace tarnfell
