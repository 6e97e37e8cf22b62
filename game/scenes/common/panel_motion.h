#pragma once
// The end panel's motion, driven by scene state: the panel fades in once its
// animator is in the shown state, and the summary lines stack downward in
// the order they were added.

#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/math/color.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {

// Keeps `group` as the scene made it (hidden: alpha 0, letting taps through)
// until `animator` enters `shownState`; then fades it in at `fadeSpeed` alpha per second of
// real time, so a slowed game still shows its panel.
class PanelReveal : public platform::Component {
 public:
  platform::Handle<platform::Animator> animator;
  platform::Handle<platform::CanvasGroup> group;
  std::string shownState = "Shown";
  float fadeSpeed = 3.0f;

 private:
  void Update() override;
};

// The end panel's replay button says what it does: "Continue" after a win,
// "Retry" after a loss. Set when the level ends.
class ReplayLabel : public platform::Component {
 public:
  platform::Handle<platform::Text> text;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void EndGame();
};

// The end panel tells a win from a loss at a glance: the headline, the
// card's band and an icon take the result's colour, the icon its picture,
// and a line names the level played. Set when the level ends.
class EndResultLook : public platform::Component {
 public:
  platform::Handle<platform::Text> result;
  platform::Handle<platform::Image> band;
  platform::Handle<platform::Image> icon;
  platform::Handle<platform::Text> level;  // "Level N"
  platform::Color winColor{0.35f, 0.9f, 0.45f, 1};
  platform::Color loseColor{0.95f, 0.3f, 0.25f, 1};
  platform::SpritePtr winIcon, loseIcon;

 private:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void EndGame();
  int played_ = 0;
};

// Lays the object's children out top to bottom, `lineHeight` apart.
class StackChildren : public platform::Component {
 public:
  float lineHeight = 100;

 private:
  void LateUpdate() override;
};

}  // namespace tarnfell
