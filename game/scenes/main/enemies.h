#pragma once
// The enemies of "Main", put in the spawner: its row of lanes, the six
// templates by EnemyType value (boats and gunships in three strengths each,
// firing one missile template), the follow points the boats claim and the
// flight paths the gunships take.

#include "game/flow/level_data.h"
#include "game/scenes/main/enemy_values.h"

namespace platform {
class Engine;
class SceneValues;
}  // namespace platform

namespace tarnfell {

class EnemySpawn;
struct MainLook;

bool IsAirKind(EnemyType type);

// `drops` are the templates enemies may drop, by name.
void BuildEnemies(platform::Engine& engine, const MainLook& look, const platform::SceneValues& values,
                  const DropTemplates& drops, EnemySpawn& spawn);

}  // namespace tarnfell
