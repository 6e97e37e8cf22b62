#pragma once
// A small vector painter for icons: filled shapes in premultiplied colour,
// anti-aliased by 4 x 4 samples per pixel, painted in order over a clear
// background.

#include <cmath>
#include <functional>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/color.h"
#include "platform/render/renderer.h"

namespace icons {

using platform::Color;
using platform::Vec2;

// Inside test of a shape, in pixel units with the origin at the top-left.
using Shape = std::function<bool(Vec2)>;

Shape RoundRect(Vec2 min, Vec2 max, float radius);
Shape Circle(Vec2 centre, float radius);
Shape Ring(Vec2 centre, float outer, float inner);
// A convex or concave polygon (even-odd rule).
Shape Polygon(std::vector<Vec2> points);
// A rectangle of `size` turned by `degrees` about its centre.
Shape Bar(Vec2 centre, Vec2 size, float degrees);
Shape Union(std::vector<Shape> parts);
Shape Minus(Shape a, Shape b);

class Canvas {
 public:
  Canvas(int width, int height);
  // Paints `shape` in `color` over what is there.
  void Fill(const Shape& shape, Color color);
  // Paints `shape` grown by `width` pixels in `color`, under a later fill of
  // the shape itself: an outline.
  void Outline(const Shape& shape, float width, Color color);
  platform::PixelImage ToImage() const;

 private:
  int width_, height_;
  std::vector<Color> pixels_;  // premultiplied
};

}  // namespace icons
