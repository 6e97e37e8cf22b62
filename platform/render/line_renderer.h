#pragma once
// A line through points, drawn as a flat ribbon facing the camera.

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/math.h"
#include "platform/math/color.h"

namespace platform {

class LineRenderer : public Component {
 public:
  // World positions, or local to the object when useWorldSpace is false.
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Resizes the list, keeping existing points (new ones at the origin).
  void SetPositionCount(int count);
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  // The points in world space.
  std::vector<Vec3> WorldPositions() const;
};

}  // namespace platform
