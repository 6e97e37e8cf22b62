#pragma once
// The scene "Menu": the level map with its background, the menu's screen
// layer, the loading screen and the launch services.

namespace platform {
class Engine;
}

namespace tarnfell {

void BuildMenuScene(platform::Engine& engine);

}  // namespace tarnfell
