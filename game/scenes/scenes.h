#pragma once
// The game's scenes ("Menu", "Main", ...), registered with an engine.

namespace platform {
class Engine;
}

namespace tarnfell {

void RegisterGameScenes(platform::Engine& engine);

// Registers the field tables of every scene's sections (tools and tests that
// read scene files without building the scenes).
void RegisterSceneTables();

}  // namespace tarnfell
