#pragma once
// What starts at launch and lasts the run: the advert manager (banner and
// interstitials) and game analytics. Every scene builds them; the first
// ones made stay.

namespace platform {
class Engine;
}

namespace tarnfell {

void BuildLaunchServices(platform::Engine& engine);

}  // namespace tarnfell
