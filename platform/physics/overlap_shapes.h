#pragma once
// Exact overlap tests between posed primitive shapes, for trigger pairs.
// Two shapes overlap when some point lies inside both; shapes that only
// touch do not. Internal to platform/physics.

#include <glm/glm.hpp>

#include <cstdint>

namespace platform::physics_detail {

using DVec3 = glm::dvec3;

// A shape in world space: a box, or a ball swept along a segment (a sphere
// has a segment of no length, a capsule one along axes[axis]).
struct Solid {
  enum class Kind : uint8_t { Box, Round };
  Kind kind = Kind::Box;
  DVec3 centre{0, 0, 0};
  DVec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // the shape's local axes, unit length
  DVec3 half{0, 0, 0};    // a box's half edges
  double radius = 0;      // a round shape's
  double halfHeight = 0;  // of its segment
  int axis = 1;
};

bool Overlap(const Solid& a, const Solid& b);

}  // namespace platform::physics_detail
