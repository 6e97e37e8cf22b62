#pragma once
// Building a Detour navigation mesh from triangles with Recast. Internal to
// platform/navigation.

#include <DetourNavMesh.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform::nav_detail {

// The flag of walkable polygons; queries and the crowd include only these.
inline constexpr unsigned short kWalkableFlag = 1;

struct BuildSettings {
  float agentRadius = 0.5f, agentHeight = 2.0f, maxClimb = 0.4f, maxSlope = 45.0f;
  float cellSize = 0.25f, cellHeight = 0.2f;
};

// A volume cut out of the walkable area: a footprint polygon (counter-
// clockwise or clockwise, convex) between two heights.
struct Carve {
  std::vector<Vec3> footprint;  // y ignored
  float yMin = 0, yMax = 0;
};

struct BuildInput {
  BuildSettings settings;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three indices each
  std::vector<Carve> carves;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// The mesh, or nullptr with `error` naming what failed.
NavMeshPtr BuildNavMesh(const BuildInput& input, std::string& error);

}  // namespace platform::nav_detail
