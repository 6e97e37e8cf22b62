#pragma once
// A button: raises onClick when a press that began on it is released on it
// (a click or a tap), while it is interactable.

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  Event<> onClick;

  // Raises onClick if the button is interactable; returns whether it did.
  bool Click();

  void PointerUp(const Vec2& local, bool inside) override;
};

}  // namespace platform
