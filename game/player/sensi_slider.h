#pragma once
#include <string_view>

#include "platform/engine/engine.h"

namespace platform {
class Slider;
}

namespace tarnfell {

// The options screen's sensitivity slider and its stored value ("Senci",
// 1.5 when absent). The stored value only feeds the slider; aiming uses
// PlayerController::sensi.
//
// Timing: Awake reads the store and sets the slider; OnDestroy stores the
// value.
class SensiSlider : public platform::Component {
 public:
  static constexpr std::string_view senciKey = "Senci";
  platform::Handle<platform::Slider> slider;  // scene-set
  float current = 0;

  // Bound to the slider's value-changed event.
  void SetSensi(float value) { current = value; }

 private:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace tarnfell
