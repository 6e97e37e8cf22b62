#pragma once
// "Range": a firing range for checking the gun in a window. The player's rig
// from "Main" (its tuning, the equipped gun, the reticle) on a still deck
// over the sea, a target barge dead ahead under the reticle and a second one
// hidden behind a rock. The targets take hits without end; nothing fires back.

namespace platform {
class Engine;
}

namespace tarnfell {

void BuildRangeScene(platform::Engine& engine);

}  // namespace tarnfell
