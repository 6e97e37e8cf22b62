#pragma once
// The game scene "Main": the level flow, the spawner with its lanes and
// enemy templates, the explosion pool, the player and the end panel.

namespace platform {
class Engine;
}

namespace tarnfell {

void BuildMainScene(platform::Engine& engine);

}  // namespace tarnfell
