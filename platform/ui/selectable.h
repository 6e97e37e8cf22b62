#pragma once
// The base of controls a pointer can use (buttons, sliders, toggles).
//
// A control takes input only when IsInteractable(): its own flag, enabled on
// an active object, and every canvas group above it interactable. While it
// is not, its target graphic is drawn tinted by `colors.disabled`; while it
// is held, by `colors.pressed`.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/math/math.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"

namespace platform {

class Selectable : public Component {
 public:
  struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  // The graphic tinted by state; when unset, the Graphic on the same object.
  Handle<Graphic> targetGraphic;
  Graphic* target() const;
  ColorBlock colors;

  bool IsInteractable() const;
  // Set by the pointer while it holds this control.
  bool pressed() const { return pressed_; }
  // Raised when a press on this control begins, and when it ends (released
  // anywhere, or lifted by the UI input), for press effects.
  Event<> onPointerDown;
  Event<> onPointerUp;
  // Raised by the UI input for a tap (down and up on it) while it could not
  // be used, so that a screen can say why.
  Event<> onRefusedTap;
  // The tint for the current state.
  Color StateTint() const;

  // ---- Pointer hooks, called by UiInput (and by tests) ----
  // `local` is the pointer in 0..1 fractions of the control's rectangle.
  virtual void PointerDown(const Vec2& local);
  virtual void PointerDrag(const Vec2& local);
  // `inside`: the pointer was released over this control.
  virtual void PointerUp(const Vec2& local, bool inside);

 private:
  bool pressed_ = false;
};

// The colour `g` is drawn in: its own colour times the state tint of each
// control that targets it, whether on its own object or above it (a button
// whose face is a child).
Color DrawnColor(const Graphic& g);

}  // namespace platform
