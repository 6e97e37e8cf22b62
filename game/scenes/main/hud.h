#pragma once
// The game screen's gauges on "Main", at the top left: the life text and
// bar, and the coins under them; the fire-rate combo at the top right, under
// the pause button, shown once the level starts. The life and combo hide
// when the level ends; the coins stay for the summary. The bottom of the
// screen is left to the advert banner.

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
