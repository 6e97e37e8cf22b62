#pragma once
// Axis-aligned rectangles of UI layout, origin at the bottom-left, and the
// anchor math that places a child inside its parent.

#include "platform/math/math.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  bool Contains(const Vec2& p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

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
