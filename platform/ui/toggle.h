#pragma once
// An on/off switch. A click or tap flips it; SetIsOn raises onValueChanged
// with the new state only when it changes. `graphic` (a checkmark) is
// enabled while the toggle is on.

#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace platform {

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  Handle<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void PointerUp(const Vec2& local, bool inside) override;

 private:
  void OnEnable() override { UpdateGraphic(); }
  void UpdateGraphic();
  bool isOn_ = true;
};

}  // namespace platform
