/*
 * Holds one engine's navigation mesh, the query on it and the crowd that moves over it. Components
 * join and leave through Add and Remove, which set dirty_ when the mesh's input changes. Build
 * then turns surfaces and carving obstacles into a new mesh, and ResetCrowd starts the crowd
 * afresh on it. The path and position queries go through EnsureBuilt first, so they work on a mesh
 * that matches those changes. The records belong to the vectors here; an agent or obstacle only
 * points back at its own, so that pointer must be cleared whenever its record goes.
 */
#include "platform/navigation/nav_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/navigation/nav_memory.h"
#include "platform/navigation/nav_util.h"
#include "platform/render/mesh_renderer.h"

namespace platform::nav_detail {

NavWorld::NavWorld(Engine& engine) : engine_(engine) {
  RouteNavigationAllocations();
  filter_.setIncludeFlags(kWalkableFlag);
  filter_.setExcludeFlags(0);
  engine_.sceneLoaded.Add(this, [this](Scene, LoadSceneMode) { OnSceneLoaded(); });
}

NavWorld::~NavWorld() {
  // The listener captures this, so it has to go before the object does.
  engine_.sceneLoaded.Remove(this);
  // Components switch off before services die; clear any left behind.
  for (auto& r : agents_) r->agent->record_ = nullptr;
  // With these links cleared, a component that switches off later finds itself already removed and
  // Remove returns at once.
  for (auto& o : obstacles_) o->obstacle->record_ = nullptr;
  for (NavMeshSurface* s : surfaces_) s->on_ = false;
  // The crowd and the query both hold plain pointers to the mesh, so the mesh is freed last.
  crowd_.reset();
  query_.reset();
  mesh_.reset();
}

NavWorld* NavWorld::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindService<NavWorld>() : nullptr;
}

void NavWorld::OnSceneLoaded() {
  if (dirty_) Build();
}

// ---------------------------------------------------------------- members

void NavWorld::Add(NavMeshSurface& s) {
  if (s.on_) return;
  s.on_ = true;
  surfaces_.push_back(&s);
  dirty_ = true;
}

void NavWorld::Remove(NavMeshSurface& s) {
  if (!s.on_) return;
  s.on_ = false;
  // Erasing keeps the others in order, so the front is still the earliest switched on, whose
  // settings Build uses.
  std::erase(surfaces_, &s);
  dirty_ = true;
}

void NavWorld::Add(NavMeshObstacle& o) {
  if (o.record_) return;
  auto r = std::make_unique<ObstacleRecord>();
  r->obstacle = &o;
  o.record_ = r.get();
  if (o.carve) dirty_ = true;
  obstacles_.push_back(std::move(r));
}

void NavWorld::Remove(NavMeshObstacle& o) {
  ObstacleRecord* r = o.record_;
  if (!r) return;
  if (r->idx >= 0 && crowd_) crowd_->removeAgent(r->idx);
  // Tests what was cut, not the carve field: the hole is in the mesh even if the field has been
  // switched off since.
  if (r->carved) dirty_ = true;
  o.record_ = nullptr;
  std::erase_if(obstacles_, [&](const auto& p) { return p.get() == r; });
}

void NavWorld::Add(NavMeshAgent& a) {
  if (a.record_) return;
  auto r = std::make_unique<AgentRecord>();
  r->agent = &a;
  r->written = a.transform().position();
  a.record_ = r.get();
  agents_.push_back(std::move(r));
  // When a build is due the agent waits, since ResetCrowd will place every agent on the new mesh.
  if (mesh_ && !dirty_) Place(*a.record_, a.transform().position());
}

void NavWorld::Remove(NavMeshAgent& a) {
  AgentRecord* r = a.record_;
  if (!r) return;
  Unplace(*r);
  a.record_ = nullptr;
  std::erase_if(agents_, [&](const auto& p) { return p.get() == r; });
}

// ---------------------------------------------------------------- building

bool NavWorld::EnsureBuilt() {
  // Runs before the test because it may set dirty_. A failed build also clears dirty_, so later
  // calls return false without building again until something changes.
  CheckCarves();
  if (dirty_) Build();
  return mesh_ != nullptr;
}

void NavWorld::CheckCarves() {
  for (auto& o : obstacles_) {
    const NavMeshObstacle& ob = *o->obstacle;
    if (ob.carve != o->carved) {
      // Distance is taken from where the hole was cut, not from the last check, so slow drift adds
      // up: with a threshold of 0.1, steps of 0.04 trigger a build on the third (0.12).
      dirty_ = true;
    } else if (o->carved && Distance(ob.transform().TransformPoint(ob.center), o->carvedAt) >
                                ob.carveMoveThreshold) {
      dirty_ = true;
    }
  }
}

bool NavWorld::Build() {
  dirty_ = false;
  BuildInput in;
  if (!surfaces_.empty()) {
    const NavMeshSurface& first = *surfaces_.front();
    in.settings = {first.agentRadius, first.agentHeight, first.maxClimb, first.maxSlope, first.cellSize,
                   first.cellHeight};
  }
  for (NavMeshSurface* s : surfaces_) {
    const Transform& t = s->transform();
    // Indices are local to each surface, so they are shifted past the vertices already gathered: a
    // second rectangle after a first has base 4 and gives triangles 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(in.vertices.size());
    if (s->size.x != 0 && s->size.y != 0) {
      const float hx = s->size.x * 0.5f, hz = s->size.y * 0.5f;
      for (const Vec3& c : {Vec3(-hx, 0, -hz), Vec3(hx, 0, -hz), Vec3(hx, 0, hz), Vec3(-hx, 0, hz)})
        in.vertices.push_back(t.TransformPoint(c));
      in.triangles.insert(in.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      continue;
    }
    const auto* renderer = s->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh) continue;
    const Mat4 m = t.localToWorldMatrix();
    for (const Vertex& v : renderer->mesh->vertices()) in.vertices.push_back(Vec3(m * Vec4(v.position, 1.0f)));
    for (uint32_t i : renderer->mesh->indices()) in.triangles.push_back(base + static_cast<int>(i));
  }
  for (auto& o : obstacles_) {
    const NavMeshObstacle& ob = *o->obstacle;
    o->carved = false;
    if (!ob.carve) continue;
    const Transform& t = ob.transform();
    const Vec3 c = t.TransformPoint(ob.center);
    Carve carve;
    float h = ob.height * std::abs(t.lossyScale().y);
    if (ob.shape == NavMeshObstacleShape::Box) {
      h = ob.size.y * std::abs(t.lossyScale().y);
      const float hx = ob.size.x * 0.5f, hz = ob.size.z * 0.5f;
      for (const Vec3& k : {Vec3(-hx, 0, -hz), Vec3(hx, 0, -hz), Vec3(hx, 0, hz), Vec3(-hx, 0, hz)})
        carve.footprint.push_back(t.TransformPoint(ob.center + k));
    } else {
      const float r = ObstacleRadius(ob);
      // A circle becomes 16 corners on its rim; i = 4 is a quarter turn, at (0, r) from the
      // centre. Between corners the edge dips to about 0.98 r.
      for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
        carve.footprint.push_back(c + Vec3(Cos(a) * r, 0, Sin(a) * r));
      }
    }
    // Ground where an agent's body would meet the obstacle is blocked.
    carve.yMin = c.y - h * 0.5f - in.settings.agentHeight;
    // For a centre at y = 1, height 2 and agents 2 tall, the blocked band runs from -2 to 2.
    carve.yMax = c.y + h * 0.5f;
    in.carves.push_back(std::move(carve));
    o->carved = true;
    o->carvedAt = c;
  }
  settings_ = in.settings;

  std::string error;
  // Having no surfaces is an ordinary state and gives no mesh without an error; surfaces that
  // yield no triangles still go to the builder.
  NavMeshPtr mesh = in.triangles.empty() && surfaces_.empty() ? nullptr : BuildNavMesh(in, error);
  if (!mesh && !surfaces_.empty()) Log::Error("Navigation mesh not built: " + error);
  // The old mesh lives until this function returns, because the crowd and query point at it until
  // they are reset or initialised again below.
  NavMeshPtr old = std::move(mesh_);
  mesh_ = std::move(mesh);
  if (!mesh_) {
    crowd_.reset();  // before the old mesh it points at goes
    slots_ = nullptr;
    query_.reset();
    for (auto& r : agents_) r->idx = -1;
    for (auto& o : obstacles_) o->idx = -1;
    return false;
  }
  FindFlat();
  // Polygon references belong to the mesh that issued them; 0 is Detour's null reference.
  for (auto& o : obstacles_) o->under = 0;
  if (!query_) query_.reset(dtAllocNavMeshQuery());
  query_->init(mesh_.get(), 2048);
  ResetCrowd(std::max(capacity_, kFirstCapacity));
  return true;
}

// Flat means every vertex, detail ones included, has the same height bit for bit. An early return
// leaves flat_ false, as does a mesh without vertices.
void NavWorld::FindFlat() {
  flat_ = false;
  bool first = true;
  float y = 0;
  const dtNavMesh& mesh = *mesh_;
  const auto same = [&](const float* verts, int count) {
    for (int i = 0; i < count; ++i) {
      const float v = verts[3 * i + 1];
      if (first) {
        y = v;
        first = false;
      } else if (std::memcmp(&v, &y, sizeof v) != 0) {
        return false;
      }
    }
    return true;
  };
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    if (!same(tile->verts, tile->header->vertCount) || !same(tile->detailVerts, tile->header->detailVertCount))
      return;
  }
  // A height of -0 could come back from Detour's sums as +0.
  flat_ = !first && !std::signbit(y);
  flatY_ = y;
}

void NavWorld::ResetCrowd(int capacity) {
  if (!crowd_) crowd_.reset(dtAllocCrowd());
  maxRadius_ = 0.5f;
  for (auto& r : agents_) maxRadius_ = std::max(maxRadius_, r->agent->radius);
  for (auto& o : obstacles_) maxRadius_ = std::max(maxRadius_, ObstacleRadius(*o->obstacle));
  while (capacity < static_cast<int>(agents_.size() + obstacles_.size())) capacity *= 2;
  // The doubling above starts from the size asked for: 70 members and a start of 32 give 128. It
  // is kept, so later builds do not shrink the crowd.
  capacity_ = capacity;
  // Detour's neighbour grid has cells of three times the radius it is given:
  // a cell as wide as the agents' neighbour range, a neighbour search reads
  // four to nine cells rather than a thousand, and finds the same
  // neighbours. (Wider cells save little more and hold more agents that a
  // search, which keeps the first 32 it meets, would have to wade through.)
  float agentRadius = settings_.agentRadius;
  for (auto& r : agents_) agentRadius = std::max(agentRadius, r->agent->radius);
  const float widest = WidestObstacle();
  // With agents of radius 0.5 and no obstacles this is 0.5 * 12 / 3 = 2, giving cells 6 wide, the
  // agents' neighbour range.
  const float gridRadius = std::max(maxRadius_, (agentRadius * kNeighbourRadii + widest) / 3.0f);
  crowd_->init(capacity_, gridRadius, mesh_.get());
  // init allocates the agent array anew, so a pointer from before it would dangle.
  slots_ = crowd_->getEditableAgent(0);
  quietUpdates_ = 0;
  requestDropped_ = false;
  for (const AvoidanceQuality q :
       {AvoidanceQuality::Low, AvoidanceQuality::Medium, AvoidanceQuality::Good, AvoidanceQuality::High}) {
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    const Sampling& s = SamplingOf(q);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = s.divisions;
    avoid.adaptiveRings = s.rings;
    avoid.adaptiveDepth = s.depth;
    crowd_->setObstacleAvoidanceParams(AvoidanceSlot(q), &avoid);
  }
  crowd_->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
  for (auto& o : obstacles_) o->idx = -1;
  for (auto& r : agents_) {
    r->idx = -1;
    r->targetSent = false;
    const Vec3 v = r->velocity;
    // init emptied the crowd, so each agent is added again; its velocity, copied beforehand, goes
    // back into the new slot so that it does not restart from rest.
    if (Place(*r, AgentPosition(*r)) && r->idx >= 0) {
      dtCrowdAgent* ag = crowd_->getEditableAgent(r->idx);
      ag->vel[0] = v.x;
      ag->vel[1] = v.y;
      ag->vel[2] = v.z;
    }
  }
}

// ---------------------------------------------------------------- queries

bool NavWorld::Nearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& point) const {
  if (!query_) return false;
  float out[3];
  ref = 0;
  const float at[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  // Detour can report success with no polygon in the box, so the reference is tested too. On
  // failure point is left untouched.
  if (dtStatusFailed(query_->findNearestPoly(at, ext, &filter_, &ref, out)) || !ref) return false;
  point = FromDt(out);
  return true;
}

bool NavWorld::SamplePosition(const Vec3& p, float maxDistance, Vec3& hit) {
  if (!EnsureBuilt() || !(maxDistance > 0)) return false;
  dtPolyRef ref;
  Vec3 point;
  // The search box reaches further at its corners than maxDistance: with 2, a point 1.5 off on
  // each axis is inside the box but 2.6 away, and is refused.
  if (!Nearest(p, Vec3(maxDistance), ref, point) || Distance(point, p) > maxDistance) return false;
  hit = point;
  return true;
}

bool NavWorld::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  corners.clear();
  if (!EnsureBuilt()) return false;
  const Vec3 ext(4, 4, 4);
  dtPolyRef a, b;
  Vec3 pa, pb;
  if (!Nearest(from, ext, a, pa) || !Nearest(to, ext, b, pb)) return false;
  std::vector<dtPolyRef> polys(512);
  int n = 0;
  const float fa[3] = {pa.x, pa.y, pa.z}, fb[3] = {pb.x, pb.y, pb.z};
  // An unreachable goal still succeeds, with a path to the polygon nearest it, so the last polygon
  // must be compared with b.
  if (dtStatusFailed(query_->findPath(a, b, fa, fb, &filter_, polys.data(), &n, static_cast<int>(polys.size()))) ||
      n == 0)
    return false;
  float end[3] = {fb[0], fb[1], fb[2]};
  if (polys[static_cast<size_t>(n - 1)] != b)  // partial: end at the nearest reachable point
    query_->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], fb, end, nullptr);
  std::vector<float> pts(3 * 256);
  int count = 0;
  if (dtStatusFailed(query_->findStraightPath(fa, end, polys.data(), n, pts.data(), nullptr, nullptr, &count, 256)))
    return false;
  // Corners are added only here, so every failure above leaves the list empty.
  for (int i = 0; i < count; ++i) corners.push_back(FromDt(&pts[static_cast<size_t>(3 * i)]));
  return !corners.empty();
}

}  // namespace platform::nav_detail
