#pragma once
// The power-up templates that enemies drop, for their `toDrop`. Their
// tuning comes from the scene's sections "FireRatePowerUp" and
// "LifePowerUp" (finalScale, timeToScale, ease, rotateSpeed, and toHeal),
// their look from "powerUpLook". The copy's EnemyPart makes it shootable.

#include "platform/engine/prefab.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

platform::Prefab FireRatePowerUpPrefab(const platform::SceneValues& values);
platform::Prefab LifePowerUpPrefab(const platform::SceneValues& values);

}  // namespace tarnfell
