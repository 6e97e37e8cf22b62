#pragma once
// The one line that says why a tapped control cannot be used, near the
// bottom of the screen above the main buttons.

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

class TapHint;

TapHint& BuildTapHint(platform::GameObject& canvas, const platform::SceneValues& values);

}  // namespace tarnfell
