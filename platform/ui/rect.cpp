/*
 * Places a child rectangle in its parent from anchors and pivot, and scales rectangles about a
 * point.
 */
#include "platform/ui/rect.h"

namespace platform {

Rect LayoutRect(const Rect& parent, const RectLayout& l) {
  const Vec2 aMin = PointAt(parent, l.anchorMin);
  const Vec2 aMax = PointAt(parent, l.anchorMax);
  const Vec2 size = (aMax - aMin) + l.sizeDelta;
  // In a 200x100 parent at the origin, a 100x20 child with centred anchors and pivot has its pivot
  // at (100, 50) and so its corner at (50, 40).
  const Vec2 pivotPos = glm::mix(aMin, aMax, l.pivot) + l.anchoredPosition;
  const Vec2 min = pivotPos - l.pivot * size;
  return {min.x, min.y, size.x, size.y};
}

Rect ScaleAbout(const Rect& r, const Vec2& p, const Vec2& s) {
  const Vec2 min = p + (r.min() - p) * s;
  const Vec2 size = r.size() * s;
  // A negative scale mirrors; keep the rectangle's size positive.
  Rect out{min.x, min.y, size.x, size.y};
  // An x of 10 with width -4 becomes x 6 with width 4.
  if (out.width < 0) { out.x += out.width; out.width = -out.width; }
  if (out.height < 0) { out.y += out.height; out.height = -out.height; }
  return out;
}

}  // namespace platform
