#pragma once
// The game screen's counters on "Main": the coins at the top right, and the
// playing overlay, shown when the level starts, whose gauges hide when it
// ends. Leaves the bottom of the screen to the advert banner.

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

struct Hud {
  platform::Handle<platform::GameObject> overlay;  // GameplayUI
  platform::Handle<platform::GameObject> playing;  // its first child
};

// Built on the screen canvas; reads the sections "hud" and the gauges' own.
Hud BuildHud(platform::GameObject& canvas, const platform::SceneValues& values);

}  // namespace tarnfell
