#pragma once
// The sea behind the level map, one look per section of the map (coast,
// desert, glacier, and the conquered sea past the last level). All are made
// inactive; the menu activates the one of the player's section.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

// Reads the section "backgrounds" of `values`.
std::vector<platform::Handle<platform::GameObject>> BuildBackgrounds(platform::Engine& engine,
                                                                     const platform::SceneValues& values);

}  // namespace tarnfell
