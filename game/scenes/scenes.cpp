/*
 * Pairs each scene's name with the function that builds it, and separately registers the scenes'
 * field tables for callers that only read values.
 */
#include "game/scenes/scenes.h"

#include "game/scenes/common/identity_tables.h"
#include "game/scenes/kelto_demo/scene.h"
#include "game/scenes/main/enemy_values.h"
#include "game/scenes/main/scene.h"
#include "game/scenes/menu/menu_tables.h"
#include "game/scenes/menu/scene.h"
#include "game/scenes/range/scene.h"
#include "platform/engine/engine.h"

namespace tarnfell {

void RegisterGameScenes(platform::Engine& engine) {
  engine.RegisterScene("Main", BuildMainScene);
  engine.RegisterScene("Menu", BuildMenuScene);
  engine.RegisterScene("kelto-demo", BuildKeltoDemoScene);
  engine.RegisterScene("Range", BuildRangeScene);
}

// "Range" needs no entry of its own because it loads the values of "Main".
void RegisterSceneTables() {
  RegisterMainTables();
  RegisterMenuTables();
  RegisterKeltoDemoTables();
  RegisterIdentityTables();
}

}  // namespace tarnfell
