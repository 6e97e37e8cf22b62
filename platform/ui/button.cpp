/*
 * Turns a finished press into onClick, through the same Click that code can call directly.
 */
#include "platform/ui/button.h"

namespace platform {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Raise();
  return true;
}

void Button::PointerUp(const Vec2& local, bool inside) {
  // Read first, because the base call clears the pressed flag.
  const bool wasPressed = pressed();
  Selectable::PointerUp(local, inside);
  if (wasPressed && inside) Click();
}

}  // namespace platform
