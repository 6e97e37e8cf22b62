#pragma once
// The reticle at the centre of the screen and the hit marker over it, with
// their AimUI; colours and timings from the scene's section "AimUI".

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

class AimUI;

AimUI& BuildReticle(platform::GameObject& canvas, const platform::SceneValues& values);

// The hint shown as the level starts, lower on the screen, with its
// TutorialGameplay ("TutorialGameplay" section: timeToDeactive).
platform::GameObject& BuildStartHint(platform::GameObject& canvas, const platform::SceneValues& values);

}  // namespace tarnfell
