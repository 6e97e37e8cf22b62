#pragma once
// The boats of "Main": gunboats in three strengths, each a template with its
// own tuning (sections "Boat", "BoatWeak", "BoatStrong"), driven by a
// navigation agent, with a gunner that turns toward the player; and the
// follow points on the sea in front of the player that they drive to
// (section "EnemySpawn", field "toFollowPoints").

#include "game/flow/level_data.h"
#include "game/scenes/main/enemy_values.h"
#include "game/scenes/main/look.h"
#include "platform/engine/engine.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

class EnemySpawn;

platform::Prefab BoatTemplate(EnemyType type, const EnemyLook& look, const platform::SceneValues& values,
                              const platform::Prefab& missile, const DropTemplates& drops);

// The follow points, lent to the spawner.
void BuildFollowPoints(platform::Engine& engine, const platform::SceneValues& values, EnemySpawn& spawn);

}  // namespace tarnfell
