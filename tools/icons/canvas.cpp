/*
 * Turns yes-or-no inside tests into smooth-edged pixels. The shape builders return closures that
 * hold their geometry by value, so shapes can be nested in Union and Minus and kept after their
 * arguments are gone. Nothing is tested until Fill samples a shape, and Outline ends in Fill as
 * well. Later fills lie over earlier ones, so the order of calls is the layering. ToImage reads
 * the result out as bytes and leaves the canvas as it was.
 */
#include "tools/icons/canvas.h"

#include <algorithm>
#include <cmath>

namespace icons {

// h is the half size of the core left when r is taken off each side, and q is how far p lies
// beyond that core. For (0,0) to (10,10) with r 2, h is (3,3); the point (9.9,9.9) gives q
// (1.9,1.9), about 2.69 long, so the corner is cut.
Shape RoundRect(Vec2 min, Vec2 max, float r) {
  return [=](Vec2 p) {
    const Vec2 c = (min + max) * 0.5f, h = (max - min) * 0.5f - Vec2(r, r);
    const Vec2 q = glm::max(glm::abs(p - c) - h, Vec2(0, 0));
    return std::abs(p.x - c.x) <= h.x + r && std::abs(p.y - c.y) <= h.y + r && glm::length(q) <= r;
  };
}

Shape Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return glm::length(p - c) <= r; };
}

Shape Ring(Vec2 c, float outer, float inner) {
  return [=](Vec2 p) {
    const float d = glm::length(p - c);
    return d <= outer && d >= inner;
  };
}

Shape Polygon(std::vector<Vec2> pts) {
  return [pts = std::move(pts)](Vec2 p) {
    bool in = false;
    // With no points j wraps around to a huge value, but the loop does not run and the answer is
    // "outside".
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Vec2 a = pts[i], b = pts[j];
      // Counts the edges crossed by a ray going right from p. The first test drops horizontal
      // edges, so b.y - a.y cannot be zero in the division.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

// Turns the point back by the angle and tests it against an upright rectangle. As y points down,
// positive degrees turn the bar clockwise on screen.
Shape Bar(Vec2 c, Vec2 size, float degrees) {
  const float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
  return [=](Vec2 p) {
    const Vec2 d = p - c;
    const Vec2 local(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f;
  };
}

Shape Union(std::vector<Shape> parts) {
  return [parts = std::move(parts)](Vec2 p) {
    for (const auto& s : parts)
      if (s(p)) return true;
    return false;
  };
}

Shape Minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return a(p) && !b(p); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color::Clear()) {}

void Canvas::Fill(const Shape& shape, Color color) {
  constexpr int kSamples = 4;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          if (shape({static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples}))
            ++hits;
      if (hits == 0) continue;
      const float cover = static_cast<float>(hits) / (kSamples * kSamples) * color.a;
      Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
      // Premultiplied "over": with 8 of 16 samples inside and an opaque colour, cover is 0.5, so
      // half the new colour joins half of what was there.
      dst = Color(color.r * cover, color.g * cover, color.b * cover, cover) + dst * (1 - cover);
    }
}

// Growth is approximated by 16 copies of the shape, shifted by `width` in directions 22.5 degrees
// apart. The unshifted shape joins them to fill any gap the copies leave in the middle.
void Canvas::Outline(const Shape& shape, float width, Color color) {
  const int n = 16;
  std::vector<Shape> ring;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / n;
    const Vec2 off(std::cos(a) * width, std::sin(a) * width);
    ring.push_back([shape, off](Vec2 p) { return shape(p - off); });
  }
  ring.push_back(shape);
  Fill(Union(std::move(ring)), color);
}

platform::PixelImage Canvas::ToImage() const {
  platform::PixelImage img;
  img.width = width_;
  img.height = height_;
  img.rgba.resize(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    // Back to straight alpha for the file.
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // A fully clear pixel has no colour to recover, so it becomes 0 instead of dividing by zero. A
    // half-covered white pixel, stored as 0.5 throughout, comes out as 255, 255, 255, 128.
    img.rgba[i * 4 + 0] = byte(a > 0 ? c.r / a : 0);
    img.rgba[i * 4 + 1] = byte(a > 0 ? c.g / a : 0);
    img.rgba[i * 4 + 2] = byte(a > 0 ? c.b / a : 0);
    img.rgba[i * 4 + 3] = byte(a);
  }
  return img;
}

}  // namespace icons
