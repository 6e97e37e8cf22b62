#pragma once
// The press effect of buttons: the button shrinks to three quarters while
// held, and springs back when let go; the longer the hold (up to the quarter
// second of the shrink), the longer the spring. On scaled time.

#include "platform/engine/engine.h"

namespace platform {
class Selectable;
}

namespace tarnfell::tweening_components {

class TweeningButtonScaleOnClick : public platform::Component {
 public:
  static constexpr float kPressedScale = 0.75f;
  static constexpr float kShrinkSeconds = 0.25f;
  // Seconds of spring-back per second the shrink ran.
  static constexpr float kSpringPerSecond = 1.5f;

  // Grows while the shrink runs (scaled seconds); spent by the release.
  float outterScaleForce = 0;
  // The scale at start, which the release returns to.
  platform::Vec3 initialScale{1, 1, 1};

  // Hooked to the press and release of the control on the same object.
  void PointerDown();
  void PointerUp();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  platform::Handle<platform::Selectable> control_;
};

}  // namespace tarnfell::tweening_components
