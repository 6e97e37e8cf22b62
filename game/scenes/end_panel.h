#pragma once
// The end-of-level panel on the screen canvas: a dimmed backdrop with a card
// holding the headline ("Result"), the summary lines ("EndTextList") and the
// group of buttons ("Buttons"). Anchored at the centre and sized for the
// canvas's reference resolution, so it holds at any aspect ratio.

#include "platform/engine/handle.h"

namespace platform {
class Animator;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace platform

namespace tarnfell {

class GameManager;

struct EndPanel {
  platform::Handle<platform::Text> result;
  platform::Handle<platform::Animator> animator;  // trigger "Trigger" shows it
  platform::Handle<platform::CanvasGroup> buttons;
};

// `manager` is what the continue button asks to reload the scene.
EndPanel BuildEndPanel(platform::GameObject& canvas, platform::Handle<GameManager> manager);

}  // namespace tarnfell
