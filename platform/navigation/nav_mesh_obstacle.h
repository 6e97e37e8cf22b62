#pragma once
// Obstacles on the navigation mesh (rocks).
//
// Two ways, chosen by `carve`:
//   - carve = true: cut out of the mesh (with the agents' radius around it),
//     so paths go round it. For obstacles that stay put: the mesh is rebuilt
//     (at the next physics step) whenever a carving obstacle switches on or
//     off or moves more than carveMoveThreshold from where it was cut, which
//     costs a whole build each time.
//   - carve = false (default): agents steer round it as they go, as they do
//     round each other, wherever it moves; the mesh is untouched. For moving
//     obstacles, such as rocks carried along by the scrolling world. Agents
//     never push it. A box is avoided as the circle round its footprint.
// The obstacle is on while the component is enabled on an active object;
// fields are read at each physics step.

#include "platform/engine/component.h"
#include "platform/math/math.h"

namespace platform {

namespace nav_detail {
class NavWorld;
struct ObstacleRecord;
}  // namespace nav_detail

enum class NavMeshObstacleShape : uint8_t { Cylinder, Box };

class NavMeshObstacle final : public Component {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Cylinder;
  // Local centre; sizes are scaled by the object's world scale.
  Vec3 center{0, 0, 0};
  float radius = 0.5f;  // cylinder, upright
  float height = 2.0f;  // cylinder
  Vec3 size{1, 1, 1};   // box, turned with the object about Y
  bool carve = false;
  float carveMoveThreshold = 0.1f;

 private:
  friend class nav_detail::NavWorld;
  void OnEnable() override;
  void OnDisable() override;
  nav_detail::ObstacleRecord* record_ = nullptr;  // while on
};

}  // namespace platform
