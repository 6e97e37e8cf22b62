/*
 * Carries one float between the settings store and the slider through `current`; a store that
 * throws is logged and not passed on, and a failed read still gives the slider a value.
 */
#include "game/player/sensi_slider.h"

#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/ui/slider.h"

namespace tarnfell {

void SensiSlider::Awake() {
  try {
    current = platform::Settings().GetFloat(senciKey, 1.5f);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("sensitivity not read: ") + e.what());
    current = 1.5f;
  }
  if (auto* s = slider.get()) s->SetValue(current);
}

void SensiSlider::OnDestroy() {
  try {
    platform::Settings().SetFloat(senciKey, current);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("sensitivity not stored: ") + e.what());
  }
}

}  // namespace tarnfell
