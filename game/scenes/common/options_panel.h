#pragma once
// The options panel, the same on "Menu" and "Main": the aiming sensitivity
// slider (stored as "Senci") and the vibration toggle (stored as
// "Hapitics"), with a button that closes it. Built hidden; the caller shows
// it. The slider's range is the scene's "SensiSlider" minValue and maxValue.

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace platform {
class Button;
class Slider;
class Toggle;
}  // namespace platform

namespace tarnfell {

struct OptionsPanel {
  platform::GameObject* root = nullptr;  // hidden until shown
  platform::Slider* sensitivity = nullptr;
  platform::Toggle* vibration = nullptr;
  platform::Button* close = nullptr;     // hides the panel (and whatever else the caller adds)
};

// Builds the panel on `canvas`, centred, over everything below it.
OptionsPanel BuildOptionsPanel(platform::GameObject& canvas, const platform::SceneValues& values);

}  // namespace tarnfell
