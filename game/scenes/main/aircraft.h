#pragma once
// The air enemies of "Main": gunship helicopters in three strengths, each a
// template with its own tuning (sections "AirEnemy", "AirEnemyWeak",
// "AirEnemyStrong", with the height it flies at, "yPos"), its engines'
// exhaust and debris when it is shot down; and the flight paths they take
// (sections "AirPath1", "AirPath2", ...: the track's points over the sea and
// its firing window). A gunship that reaches the end of its path hovers there.

#include "game/flow/level_data.h"
#include "game/scenes/main/enemy_values.h"
#include "game/scenes/main/look.h"
#include "platform/engine/engine.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

class EnemySpawn;

platform::Prefab AirEnemyTemplate(EnemyType type, const EnemyLook& look, const platform::SceneValues& values,
                                  const platform::Prefab& missile, const DropTemplates& drops);

// The flight paths, in priority order, lent to the spawner.
void BuildAirPaths(platform::Engine& engine, const platform::SceneValues& values, EnemySpawn& spawn);

}  // namespace tarnfell
