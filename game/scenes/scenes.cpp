#include "game/scenes/scenes.h"

#include "platform/engine/engine.h"

namespace tarnfell {

void RegisterGameScenes(platform::Engine& /*engine*/) {}

}  // namespace tarnfell
