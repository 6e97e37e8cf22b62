#pragma once
// The game scene "Main": the world and the vehicle with the main camera, the
// level flow, the spawner with its lanes and enemy templates, the explosion
// pool, the player, the reticle and the end panel.

namespace platform {
class Engine;
}

namespace tarnfell {

void BuildMainScene(platform::Engine& engine);

}  // namespace tarnfell
