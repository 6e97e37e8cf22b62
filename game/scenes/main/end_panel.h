#pragma once
// The end-of-level panel on the screen canvas: a dimmed backdrop with a card
// holding the headline ("Result"), the summary lines ("EndTextList") and the
// group of buttons ("Buttons"). Anchored at the centre and sized for the
// canvas's reference resolution, so it holds at any aspect ratio. Its boxes,
// colours and text sizes are the layout "end_panel".

#include "platform/engine/handle.h"

namespace platform {
class Animator;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace platform

namespace tarnfell {

struct EndPanel {
  platform::Handle<platform::Text> result;
  platform::Handle<platform::Animator> animator;  // trigger "Trigger" shows it
  platform::Handle<platform::CanvasGroup> buttons;
  float showSpeed = 0;  // alpha per second at which the buttons fade in
};

// The buttons: "Continue" (after a win) or "Retry" (after a loss) replays
// the scene, which plays the level now stored; "Menu" goes to the menu.
EndPanel BuildEndPanel(platform::GameObject& canvas);

}  // namespace tarnfell
