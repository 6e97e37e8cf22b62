/*
 * Applies the level's world look once at start, by using the world value as an index into the
 * objects and the skies.
 */
#include "game/enemies/world_manager.h"

#include <string>

#include "game/flow/enemy_spawn.h"
#include "platform/log/log.h"
#include "platform/render/render_settings.h"

namespace tarnfell {

void WorldManager::Start() {
  const EnemySpawn* spawn = EnemySpawn::instance.get();
  if (!spawn || !spawn->levelData) {
    platform::Log::Error("WorldManager: no level data; the world look stays as built");
    return;
  }
  const int w = static_cast<int>(spawn->levelData->world);
  const auto index = static_cast<size_t>(w);
  // Both lists are checked before either is used, so object and sky change together or not at all.
  // The sign is tested on w because the unsigned index cannot be negative.
  if (w < 0 || index >= worldObject.size() || index >= skyboxMat.size() || !worldObject[index]) {
    platform::Log::Error("WorldManager: no world object or sky material for World value " + std::to_string(w));
    return;
  }
  worldObject[index]->SetActive(true);
  platform::RenderSettings::current().skybox = skyboxMat[index];
}

}  // namespace tarnfell
