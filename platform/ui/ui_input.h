#pragma once
// Pointer input for the UI: the first touch (or the held mouse button)
// presses, drags and releases the control under it.
//
// Each frame, right after the input system has built the frame's touches
// (so create it after the InputSystem), it hit-tests the first touch against
// the UI, top-most first, screen canvases before world-space ones. A hit
// stops at the first graphic that is a raycast target under groups that
// block raycasts; the control is the nearest Selectable on that object or
// above it. Began presses that control; Moved and Stationary drag it; Ended
// releases it, and a release over the same control is a click.

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_tree.h"

namespace platform {

struct UiHit {
  Graphic* graphic = nullptr;     // what stopped the pointer, or nullptr
  Selectable* control = nullptr;  // the control it belongs to, if any
  Vec2 local{0, 0};               // the point as fractions of the graphic's rectangle
};

// The top-most UI hit at a screen point.
UiHit HitTestUi(const Engine& engine, const Vec2& screenPoint, const Vec2& screenSize);

class UiInput : public EngineSystem {
 public:
  explicit UiInput(Engine& engine);
  ~UiInput() override;
  UiInput(const UiInput&) = delete;
  UiInput& operator=(const UiInput&) = delete;

  // True while the first touch began over a UI graphic, so that game code
  // can leave that touch alone.
  bool pointerOverUi() const { return overUi_; }

  void FrameBegin() override;

 private:
  Engine& engine_;
  Handle<Selectable> pressed_;
  Handle<Selectable> refused_;  // a control pressed while it could not be used
  bool overUi_ = false;
};

}  // namespace platform
