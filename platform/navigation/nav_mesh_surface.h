#pragma once
// Walkable geometry: what the navigation mesh is built from.
//
// Put a NavMeshSurface on each object whose geometry agents may move on (the
// sea). The mesh is built from every enabled surface on an active object,
// in world space, from their poses at that moment:
//   - when a scene has been built (after its objects wake, before its
//     sceneLoaded handlers), if surfaces or carving obstacles changed;
//   - else at the first physics step or query that needs the mesh after a
//     surface or carving obstacle switched on or off;
//   - or at once by NavMesh::Build().
// A surface that moves afterwards does not move the mesh: mark geometry that
// stays put (a sea area fixed under the play field, not scrolling plots).
//
// Build settings are read from the first enabled surface (in the order the
// surfaces switched on) and apply to the whole mesh.

#include "platform/engine/component.h"
#include "platform/math/math.h"

namespace platform {

namespace nav_detail {
class NavWorld;
}

class NavMeshSurface final : public Component {
 public:
  // When non-zero: a flat rectangle of size.x by size.y world-scaled units
  // in the object's local XZ plane, centred on it. When zero: the triangles
  // of the object's MeshRenderer mesh (a surface without either adds nothing).
  Vec2 size{0, 0};

  // ---- Build settings (world units, degrees) ----
  // Agents' clearance: walkable ground keeps agentRadius away from edges and
  // carved obstacles, and needs agentHeight of headroom.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;   // step height agents walk up
  float maxSlope = 45.0f;  // steepest walkable ground
  // Voxel size of the build: smaller is finer and slower. A build costs
  // about (area / cellSize^2): some 70 ms for a 200 x 400 sea at 0.5, four
  // times that at 0.25.
  float cellSize = 0.25f;
  float cellHeight = 0.2f;

 private:
  friend class nav_detail::NavWorld;
  void OnEnable() override;
  void OnDisable() override;
  bool on_ = false;
};

}  // namespace platform
