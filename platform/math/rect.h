#pragma once
// Flat values of screen layout: axis-aligned rectangles (origin at the
// bottom-left) and the turn through which a laid-out rectangle is drawn.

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

// A turn of laid-out UI: counter-clockwise by `degrees`, then moved by
// `offset` (turns about different points that add up to none still move).
struct UiTurn {
  float degrees = 0;
  Vec2 offset{0, 0};
  bool turned() const { return degrees != 0 || offset != Vec2(0, 0); }
  Vec2 Apply(const Vec2& p) const;
  Vec2 Undo(const Vec2& p) const;
};

}  // namespace platform
