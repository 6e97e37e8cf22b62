#pragma once
// The navigation mesh of the current engine (Engine::Current): built from
// NavMeshSurface geometry with carving NavMeshObstacles cut out (see
// nav_mesh_surface.h for when), and queries on it.

#include <vector>

#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"

namespace platform::NavMesh {

// Builds the mesh now from the surfaces and carving obstacles that are on.
// Returns false (and logs an error naming the step) when nothing walkable was
// found or the build failed; agents then stay where they are. Agents keep
// their destinations across builds. A mesh built before from the same input
// is read back from the disk cache instead.
bool Build();
// Whether a mesh exists (building it first if it is due).
bool IsBuilt();

// The nearest point of the mesh to `position` within `maxDistance`.
bool SamplePosition(const Vec3& position, float maxDistance, Vec3& hit);
// The corners of the shortest path from `from` to `to` (both within a few
// units of the mesh), both ends included. False when there is no path; a
// target that cannot be reached gives the path to the nearest point.
bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

}  // namespace platform::NavMesh
