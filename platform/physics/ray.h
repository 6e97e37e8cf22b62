#pragma once
// A half-line in world space, as cameras cast them through screen points and
// the physics queries take them.

#include "platform/math/math.h"

namespace platform {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
