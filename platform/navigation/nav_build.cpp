/*
 * Turns walkable triangles and carve volumes into a one-tile Detour mesh, or reads the same data
 * back from the cache. A build passes through voxels, a compact heightfield, regions, contours and
 * polygons, each stage reading the one before, so their order is fixed. Every failure returns null
 * with a reason in `error`. Both routes end in the same step, which hands a dtAlloc buffer over to
 * a new mesh.
 */
#include "platform/navigation/nav_build.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/math/functions.h"
#include "platform/navigation/nav_cache.h"

namespace platform::nav_detail {
namespace {

// These deleters let every early return in the build free whichever Recast stages exist by then.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A mesh over data from dtAlloc, which it then owns.
NavMeshPtr MeshOver(unsigned char* data, int size) {
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    // A failed init leaves the buffer with the caller, so it is freed here. Either way the caller
    // has given it up and must not use it again.
    dtFree(data);
    return nullptr;
  }
  return mesh;
}

// The mesh from the cache's copy of the data, when Detour takes it.
NavMeshPtr FromCache(const BuildInput& in) {
  const auto cached = LoadCachedMesh(in);
  if (!cached) return nullptr;
  // The mesh will release its data with dtFree, so the vector's bytes need a copy from dtAlloc. A
  // null from here on only means that the mesh gets built afresh.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(cached->size()), DT_ALLOC_PERM));
  if (!data) return nullptr;
  std::memcpy(data, cached->data(), cached->size());
  return MeshOver(data, static_cast<int>(cached->size()));
}

}  // namespace

NavMeshPtr BuildNavMesh(const BuildInput& in, std::string& error) {
  const BuildSettings& s = in.settings;
  if (in.triangles.empty()) {
    error = "no walkable geometry (no enabled NavMeshSurface with a size or a mesh)";
    return nullptr;
  }
  // Written as a negated comparison so that NaN is refused too; both sizes are divisors below.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0)) {
    error = "cellSize and cellHeight must be positive";
    return nullptr;
  }
  if (NavMeshPtr cached = FromCache(in)) return cached;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Sizes become whole voxels, rounded to the cautious side: height and radius up, climb down.
  // With the defaults, height is 2.0 / 0.2 = 10 cells, climb 0.4 / 0.2 = 2 and radius 0.5 / 0.25 =
  // 2.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.maxClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
  // World units to cells: 12 / 0.25 gives 48 at the default cell size.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& v : in.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Room below flat ground and headroom above it.
  lo.y -= cfg.ch * 2;
  hi.y += s.agentHeight + cfg.ch * 2;
  for (int k = 0; k < 3; ++k) {
    cfg.bmin[k] = lo[k];
    cfg.bmax[k] = hi[k];
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The grid size is rounded to whole cells, so an extent under half a cell counts as none: 0.1 /
  // 0.25 + 0.5 truncates to 0.
  if (cfg.width <= 0 || cfg.height <= 0) {
    error = "the walkable geometry has no area";
    return nullptr;
  }
  // One tile: polygon vertices are 16-bit voxel coordinates.
  if (cfg.width > 0xfffe || cfg.height > 0xfffe) {
    error = "the walkable area is too large for its cellSize";
    return nullptr;
  }

  rcContext ctx(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the heightfield";
    return nullptr;
  }

  // Walkable by slope, whichever way the triangle winds.
  const float walkableCos = Cos(glm::radians(s.maxSlope));
  const int ntris = static_cast<int>(in.triangles.size() / 3);
  // Triangles start out unwalkable and are still rasterized, so steep ones remain as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  for (int t = 0; t < ntris; ++t) {
    const Vec3& a = in.vertices[static_cast<size_t>(in.triangles[3 * t])];
    const Vec3& b = in.vertices[static_cast<size_t>(in.triangles[3 * t + 1])];
    const Vec3& c = in.vertices[static_cast<size_t>(in.triangles[3 * t + 2])];
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length test keeps zero-area triangles from dividing by zero; they stay unwalkable. At 45
    // degrees the limit is about 0.707, so a floor (1) passes and a wall (0) does not.
    if (len > 0 && std::abs(n.y) / len >= walkableCos) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
  }
  std::vector<float> verts;
  verts.reserve(in.vertices.size() * 3);
  for (const Vec3& v : in.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(in.vertices.size()), in.triangles.data(),
                            areas.data(), ntris, *solid, cfg.walkableClimb)) {
    error = "rasterizing the walkable geometry failed";
    return nullptr;
  }
  // Low steps are made walkable first, so that the next two filters can still reject them for a
  // ledge or too little headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "building the compact heightfield failed";
    return nullptr;
  }
  // The compact form holds all that later stages read, so the voxels can go before more memory is
  // taken.
  solid.reset();
  // Carved before eroding, so that agents keep their radius from obstacles too.
  for (const Carve& carve : in.carves) {
    std::vector<float> foot;
    for (const Vec3& p : carve.footprint) foot.insert(foot.end(), {p.x, 0.0f, p.z});
    // Fewer than three points enclose nothing, so such a carve is skipped.
    if (carve.footprint.size() >= 3)
      rcMarkConvexPolyArea(&ctx, foot.data(), static_cast<int>(carve.footprint.size()), carve.yMin, carve.yMax,
                           RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    error = "eroding the walkable area failed";
    return nullptr;
  }
  // Regions are grown from the distance field, so it has to exist first.
  if (!rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building regions failed";
    return nullptr;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = "building contours failed";
    return nullptr;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
    error = "building polygons failed";
    return nullptr;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "building the height detail failed";
    return nullptr;
  }
  // Checked ahead of the Detour step, which would also fail on an empty mesh but be reported as
  // having too many vertices.
  if (pmesh->npolys == 0) {
    error = "nothing is walkable after erosion (agentRadius too large for the area?)";
    return nullptr;
  }
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams p{};
  // These pointers are only borrowed: both meshes must live until dtCreateNavMeshData has packed
  // them into its own buffer.
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // Detour takes the agent's sizes in world units, unlike the voxel counts given to Recast.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.maxClimb;
  for (int k = 0; k < 3; ++k) {
    p.bmin[k] = pmesh->bmin[k];
    p.bmax[k] = pmesh->bmax[k];
  }
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    error = "the mesh has too many vertices for one tile (raise cellSize)";
    return nullptr;
  }
  // Stored before the mesh takes the buffer, because Detour writes links into it and a refusal
  // frees it.
  StoreCachedMesh(in, data, static_cast<size_t>(size));
  NavMeshPtr mesh = MeshOver(data, size);
  if (!mesh) error = "Detour refused the mesh data";
  return mesh;
}

}  // namespace platform::nav_detail
