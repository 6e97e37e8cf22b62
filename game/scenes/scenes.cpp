/*
 * Ties each scene name to the function that builds it; code that loads a scene by name has to use
 * exactly these strings, including the lower-case "kelto-demo".
 */
#include "game/scenes/scenes.h"

#include "game/scenes/kelto_demo/kelto_demo_scene.h"
#include "game/scenes/main_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/range_scene.h"
#include "platform/engine/engine.h"

namespace tarnfell {

void RegisterGameScenes(platform::Engine& engine) {
  engine.RegisterScene("Main", BuildMainScene);
  engine.RegisterScene("Menu", BuildMenuScene);
  engine.RegisterScene("kelto-demo", BuildKeltoDemoScene);
  engine.RegisterScene("Range", BuildRangeScene);
}

}  // namespace tarnfell
