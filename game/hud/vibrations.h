#pragma once
// The haptics switch and its two patterns. The switch lives only in the
// settings store, under "Hapitics", stored inverted: 0 (or nothing stored)
// means on, 1 means off. Every call reads it afresh, so a change on the
// options screen applies to the very next vibration.

#include <string_view>

#include "platform/engine/engine.h"

namespace tarnfell {

class Vibrations : public platform::Component {
 public:
  static constexpr std::string_view hapticsKey = "Hapitics";

  static bool active();
  static void active(bool on);

  // Medium impact, when on: every shot.
  static void Vibrate();
  // The failure pattern, when on: a missile exploding at the player.
  static void VibrateFailure();
};

// On the options screen's haptics toggle: shows the switch on creation and
// stores it when the toggle changes (bound to its value-changed event).
class ToggleVibration : public platform::Component {
 public:
  void Set(bool on) { Vibrations::active(on); }

 private:
  void Awake() override;
};

}  // namespace tarnfell
