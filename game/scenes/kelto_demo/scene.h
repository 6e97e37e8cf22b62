#pragma once
// "kelto-demo": the SDK demo screen (KeltoDemo) with its two preview models.
// Its values are in the "KeltoDemo" data file; the previews' look is the
// identity object's.

namespace platform {
class Engine;
}

namespace tarnfell {

void BuildKeltoDemoScene(platform::Engine& engine);

}  // namespace tarnfell
