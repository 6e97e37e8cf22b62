#pragma once
// The game's scenes ("Menu", "Main", ...), registered with an engine.

namespace platform {
class Engine;
}

namespace tarnfell {

void RegisterGameScenes(platform::Engine& engine);

}  // namespace tarnfell
