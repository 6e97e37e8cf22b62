#pragma once
// The layout of a UI object inside its parent (see RectLayout). An object
// under a Canvas that has no RectTransform fills its parent.
//
// The object's Transform scale (x, y) scales it, and everything below it,
// about its pivot, and its rotation about Z (degrees, counter-clockwise on
// the screen) turns it the same way; the Transform position is not used for
// UI layout.

#include "platform/engine/component.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  RectLayout layout;

  // Shorthands on `layout`.
  void SetAnchors(const Vec2& min, const Vec2& max) {
    layout.anchorMin = min;
    layout.anchorMax = max;
  }
  // Anchors at one point of the parent, with a fixed size.
  void Place(const Vec2& anchor, const Vec2& size, const Vec2& offset = {0, 0}) {
    layout.anchorMin = layout.anchorMax = anchor;
    layout.sizeDelta = size;
    layout.anchoredPosition = offset;
  }
  // Fills the parent, inset by `inset` on every side.
  void Stretch(float inset = 0) {
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    layout.sizeDelta = {-2 * inset, -2 * inset};
    layout.anchoredPosition = {0, 0};
  }
};

// Where a UI object ends up.
struct UiPlacement {
  // Screen pixels (bottom-left origin) for a screen-space canvas; canvas-local
  // units for a world-space one.
  Rect rect;
  Canvas* canvas = nullptr;
  // How much one layout unit of the object is enlarged on the way to the
  // rectangle's space: the canvas scale times every transform scale above
  // and on the object. Text is rasterised at fontSize x scale.
  Vec2 scale{1, 1};
  // The turns of the object and its parents: `rect` is laid out as if none
  // were turned, and drawn (and hit) through this.
  UiTurn turn;
};

// Resolves an object's rectangle through its parents up to its canvas, for a
// screen of the given size. False when the object has no canvas above it.
bool ResolvePlacement(const GameObject& object, const Vec2& screenSize, UiPlacement& out);

// The same worked out one level at a time, for a walk down from a canvas:
// start at the canvas's object, step into each object on the way down (the
// canvas's own object not included) and finish at any of them. The numbers
// are ResolvePlacement's, bit for bit.
struct UiDescent {
  Canvas* canvas = nullptr;
  Rect space;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  UiTurn turn;
};
UiDescent BeginPlacement(Canvas& canvas, const Vec2& screenSize);
void DescendPlacement(UiDescent& d, const GameObject& object);
void FinishPlacement(const UiDescent& d, UiPlacement& out);

}  // namespace platform
