#include "platform/math/rect.h"

#include "platform/math/functions.h"

namespace platform {
namespace {

// Turns `p` counter-clockwise by `degrees` about the origin.
Vec2 Rotate(const Vec2& p, float degrees) {
  const float a = glm::radians(degrees), c = Cos(a), s = Sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

Vec2 UiTurn::Apply(const Vec2& p) const { return turned() ? Rotate(p, degrees) + offset : p; }
Vec2 UiTurn::Undo(const Vec2& p) const { return turned() ? Rotate(p - offset, -degrees) : p; }

}  // namespace platform
