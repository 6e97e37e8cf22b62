/*
 * Holds an on/off state, mirrors it in the graphic's enabled flag and flips it on a completed
 * press.
 */
#include "platform/ui/toggle.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
  const bool changed = on != isOn_;
  isOn_ = on;
  UpdateGraphic();
  if (changed) onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateGraphic();
}

void Toggle::PointerUp(const Vec2& local, bool inside) {
  const bool wasPressed = pressed();
  Selectable::PointerUp(local, inside);
  // Interactability is checked again here, since it may have changed since the press, even in an
  // onPointerUp handler just run by the base call.
  if (wasPressed && inside && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace platform
