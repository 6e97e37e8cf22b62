#pragma once
// The anchor math that places a UI rectangle (see math/rect.h) inside its
// parent.

#include "platform/math/math.h"
#include "platform/math/rect.h"

namespace platform {

// Where a rectangle sits in its parent. Anchors are fractions of the parent
// (0,0 bottom-left, 1,1 top-right); the anchors' box grows with the parent,
// and `sizeDelta` is added to it. The pivot (a fraction of the child's own
// size) is placed `anchoredPosition` away from the anchors' point under it.
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
};

// The child's rectangle in the parent's coordinates.
Rect LayoutRect(const Rect& parent, const RectLayout& layout);

// The point of `rect` at fractions `f` of its size.
inline Vec2 PointAt(const Rect& rect, const Vec2& f) { return rect.min() + f * rect.size(); }

// Scales a rectangle about a point.
Rect ScaleAbout(const Rect& rect, const Vec2& point, const Vec2& scale);

}  // namespace platform
