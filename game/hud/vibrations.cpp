/*
 * Reads and writes the haptics switch in the settings store and lets each pattern through only
 * while it is on. Store errors are logged here and do not reach the callers.
 */
#include "game/hud/vibrations.h"

#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/ui/toggle.h"

namespace tarnfell {

bool Vibrations::active() {
  try {
    return platform::Settings().GetInt(hapticsKey, 0) == 0;
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("haptics switch not read: ") + e.what());
    // A failed read counts as on, the same answer as for a key that was never stored.
    return true;
  }
}

void Vibrations::active(bool on) {
  try {
    platform::Settings().SetInt(hapticsKey, on ? 0 : 1);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("haptics switch not stored: ") + e.what());
  }
}

void Vibrations::Vibrate() {
  if (active()) platform::Haptics::MediumImpact();
}

void Vibrations::VibrateFailure() {
  if (active()) platform::Haptics::Failure();
}

void ToggleVibration::Awake() {
  if (auto* toggle = GetComponent<platform::Toggle>()) toggle->SetIsOn(Vibrations::active());
}

}  // namespace tarnfell
