#pragma once
// What the stand-in enemies look like: boats for the sea kinds, aircraft for
// the air kinds, low-poly shapes in each kind's own tints. The model hangs
// under the enemy's object, so the spawner places the enemy as before.

#include <functional>

#include "game/flow/level_data.h"
#include "game/scenes/main_look.h"
#include "platform/engine/game_object.h"

namespace tarnfell {

bool IsAirKind(EnemyType type);

// Builds the kind's model under an enemy object; the materials are made once
// here and shared by every enemy of the kind.
std::function<void(platform::GameObject&)> EnemyModel(EnemyType type, const EnemyLook& look, float airHeight);

}  // namespace tarnfell
