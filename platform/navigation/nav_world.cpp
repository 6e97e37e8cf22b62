#include "platform/navigation/nav_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"

namespace platform::nav_detail {
namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kFirstCapacity = 64;
constexpr int kMaxPriority = 99;

std::string Text(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

std::string Who(const NavMeshAgent& a) { return "NavMeshAgent on '" + a.gameObject().name() + "'"; }

Vec3 FromDt(const float* p) { return {p[0], p[1], p[2]}; }

int PriorityOf(const NavMeshAgent& a) { return std::clamp(a.avoidancePriority, 0, kMaxPriority); }

// An obstacle's footprint radius and world centre.
float ObstacleRadius(const NavMeshObstacle& o) {
  const Vec3 s = glm::abs(o.transform().lossyScale());
  if (o.shape == NavMeshObstacleShape::Box)
    return 0.5f * std::hypot(o.size.x * s.x, o.size.z * s.z);
  return o.radius * std::max(s.x, s.z);
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
         a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
         a.updateFlags == b.updateFlags;
}

bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavWorld::NavWorld(Engine& engine) : engine_(engine) {
  filter_.setIncludeFlags(kWalkableFlag);
  filter_.setExcludeFlags(0);
  engine_.sceneLoaded.Add(this, [this](Scene, LoadSceneMode) { OnSceneLoaded(); });
}

NavWorld::~NavWorld() {
  engine_.sceneLoaded.Remove(this);
  // Components switch off before services die; clear any left behind.
  for (auto& r : agents_) r->agent->record_ = nullptr;
  for (auto& o : obstacles_) o->obstacle->record_ = nullptr;
  for (NavMeshSurface* s : surfaces_) s->on_ = false;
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
  CheckCarves();
  if (dirty_) Build();
  return mesh_ != nullptr;
}

void NavWorld::CheckCarves() {
  for (auto& o : obstacles_) {
    const NavMeshObstacle& ob = *o->obstacle;
    if (ob.carve != o->carved) {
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
      for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
        carve.footprint.push_back(c + Vec3(std::cos(a) * r, 0, std::sin(a) * r));
      }
    }
    // Ground where an agent's body would meet the obstacle is blocked.
    carve.yMin = c.y - h * 0.5f - in.settings.agentHeight;
    carve.yMax = c.y + h * 0.5f;
    in.carves.push_back(std::move(carve));
    o->carved = true;
    o->carvedAt = c;
  }
  settings_ = in.settings;

  std::string error;
  NavMeshPtr mesh = in.triangles.empty() && surfaces_.empty() ? nullptr : BuildNavMesh(in, error);
  if (!mesh && !surfaces_.empty()) Log::Error("Navigation mesh not built: " + error);
  NavMeshPtr old = std::move(mesh_);
  mesh_ = std::move(mesh);
  if (!mesh_) {
    crowd_.reset();  // before the old mesh it points at goes
    query_.reset();
    for (auto& r : agents_) r->idx = -1;
    for (auto& o : obstacles_) o->idx = -1;
    return false;
  }
  if (!query_) query_.reset(dtAllocNavMeshQuery());
  query_->init(mesh_.get(), 2048);
  ResetCrowd(std::max(capacity_, kFirstCapacity));
  return true;
}

void NavWorld::ResetCrowd(int capacity) {
  if (!crowd_) crowd_.reset(dtAllocCrowd());
  maxRadius_ = 0.5f;
  for (auto& r : agents_) maxRadius_ = std::max(maxRadius_, r->agent->radius);
  for (auto& o : obstacles_) maxRadius_ = std::max(maxRadius_, ObstacleRadius(*o->obstacle));
  while (capacity < static_cast<int>(agents_.size() + obstacles_.size())) capacity *= 2;
  capacity_ = capacity;
  crowd_->init(capacity_, maxRadius_, mesh_.get());
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 7;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  crowd_->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
  for (auto& o : obstacles_) o->idx = -1;
  for (auto& r : agents_) {
    r->idx = -1;
    r->targetSent = false;
    const Vec3 v = r->velocity;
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
  if (dtStatusFailed(query_->findNearestPoly(at, ext, &filter_, &ref, out)) || !ref) return false;
  point = FromDt(out);
  return true;
}

bool NavWorld::SamplePosition(const Vec3& p, float maxDistance, Vec3& hit) {
  if (!EnsureBuilt() || !(maxDistance > 0)) return false;
  dtPolyRef ref;
  Vec3 point;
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
  for (int i = 0; i < count; ++i) corners.push_back(FromDt(&pts[static_cast<size_t>(3 * i)]));
  return !corners.empty();
}

// ---------------------------------------------------------------- agents

dtCrowdAgentParams NavWorld::ParamsOf(const NavMeshAgent& a) const {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = a.isStopped() ? 0.0f : std::max(a.speed, 0.0f);
  float widest = 0;
  for (const auto& o : obstacles_)
    if (!o->obstacle->carve) widest = std::max(widest, ObstacleRadius(*o->obstacle));
  p.collisionQueryRange = p.radius * 12.0f + widest;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

dtCrowdAgentParams NavWorld::ParamsOf(const ObstacleRecord& o) const {
  dtCrowdAgentParams p{};
  const NavMeshObstacle& ob = *o.obstacle;
  p.radius = std::max(ObstacleRadius(ob), 0.01f);
  const float sy = std::abs(ob.transform().lossyScale().y);
  p.height = std::max((ob.shape == NavMeshObstacleShape::Box ? ob.size.y : ob.height) * sy, settings_.agentHeight);
  p.collisionQueryRange = p.radius;
  p.pathOptimizationRange = p.radius;
  return p;
}

Vec3 NavWorld::AgentPosition(const AgentRecord& r) const {
  return r.agent->transform().position() - Vec3(0, r.agent->baseOffset, 0);
}

bool NavWorld::Place(AgentRecord& r, const Vec3& at) {
  if (!mesh_ || !crowd_) return false;
  const NavMeshAgent& a = *r.agent;
  dtPolyRef ref;
  Vec3 point;
  const Vec3 ext(a.radius * 2 + 0.5f, a.height + 0.5f, a.radius * 2 + 0.5f);
  if (!Nearest(at, ext, ref, point)) {
    if (!r.loggedOffMesh)
      Log::Debug(Who(a) + ": not on the navigation mesh at " + Text(at) + "; it stays where it is");
    r.loggedOffMesh = true;
    return false;
  }
  const dtCrowdAgentParams params = ParamsOf(a);
  const float pos[3] = {point.x, point.y, point.z};
  const int idx = crowd_->addAgent(pos, &params);
  if (idx < 0) {
    ResetCrowd(capacity_ * 2);  // places this agent too
    return r.idx >= 0;
  }
  r.idx = idx;
  r.state = crowd_->getAgent(idx)->state;
  r.loggedOffMesh = false;
  r.targetSent = false;
  if (r.hasTarget) SendTarget(r);
  return true;
}

void NavWorld::Unplace(AgentRecord& r) {
  if (r.idx >= 0 && crowd_) crowd_->removeAgent(r.idx);
  r.idx = -1;
}

bool NavWorld::SendTarget(AgentRecord& r) {
  r.targetSent = true;
  r.arrived = false;
  const NavMeshAgent& a = *r.agent;
  dtPolyRef ref;
  Vec3 point;
  const Vec3 ext(a.radius * 2 + 4, a.height + 4, a.radius * 2 + 4);
  if (!Nearest(r.target, ext, ref, point)) {
    Log::Debug(Who(a) + ": no path to " + Text(r.target) + ": no navigation mesh near it; it stays where it is");
    if (r.idx >= 0) crowd_->resetMoveTarget(r.idx);
    r.targetOk = false;
    return false;
  }
  const float p[3] = {point.x, point.y, point.z};
  if (r.idx >= 0) crowd_->requestMoveTarget(r.idx, ref, p);
  r.targetOk = true;
  return true;
}

bool NavWorld::SetDestination(AgentRecord& r, const Vec3& target) {
  const bool same = r.hasTarget && Distance(target, r.target) < 1e-4f;
  r.hasTarget = true;
  r.target = target;
  if (!EnsureBuilt()) {
    if (!same) Log::Debug(Who(*r.agent) + ": no path to " + Text(target) + ": there is no navigation mesh");
    return false;
  }
  if (same && r.targetSent) return r.targetOk;
  if (r.idx < 0) {
    // Sent once the agent is on the mesh; say now whether the target is.
    dtPolyRef ref;
    Vec3 point;
    const NavMeshAgent& a = *r.agent;
    r.targetSent = false;
    r.targetOk = Nearest(target, Vec3(a.radius * 2 + 4, a.height + 4, a.radius * 2 + 4), ref, point);
    if (!r.targetOk && !same)
      Log::Debug(Who(a) + ": no path to " + Text(target) + ": no navigation mesh near it; it stays where it is");
    return r.targetOk;
  }
  return SendTarget(r);
}

void NavWorld::ResetPath(AgentRecord& r) {
  r.hasTarget = false;
  r.targetSent = false;
  r.arrived = false;
  if (r.idx >= 0 && crowd_) crowd_->resetMoveTarget(r.idx);
}

bool NavWorld::Warp(AgentRecord& r, const Vec3& position) {
  if (!EnsureBuilt()) return false;
  Unplace(r);
  r.loggedOffMesh = false;
  if (!Place(r, position - Vec3(0, r.agent->baseOffset, 0))) return false;
  const Vec3 p = FromDt(crowd_->getAgent(r.idx)->npos) + Vec3(0, r.agent->baseOffset, 0);
  Transform& t = r.agent->transform();
  t.SetPosition(p);
  r.written = t.position();
  r.velocity = Vec3(0);
  return true;
}

bool NavWorld::PathPending(const AgentRecord& r) const {
  if (!r.hasTarget) return false;
  if (r.idx < 0 || !r.targetSent) return mesh_ != nullptr;
  return Pending(crowd_->getAgent(r.idx)->targetState);
}

bool NavWorld::HasPath(const AgentRecord& r) const {
  return r.hasTarget && r.idx >= 0 && crowd_->getAgent(r.idx)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavWorld::Remaining(const AgentRecord& r) const {
  if (!r.hasTarget) return 0;
  if (r.idx < 0) return Distance(AgentPosition(r), r.target);
  const dtCrowdAgent* ag = crowd_->getAgent(r.idx);
  const Vec3 pos = FromDt(ag->npos);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return Distance(pos, r.target);
  float d = 0;
  Vec3 prev = pos;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = FromDt(&ag->cornerVerts[3 * i]);
    d += Distance(prev, c);
    prev = c;
  }
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += Distance(prev, r.target);
  return d;
}

void NavWorld::BeforeUpdate(AgentRecord& r) {
  NavMeshAgent& a = *r.agent;
  if (r.idx < 0) {
    Place(r, AgentPosition(r));
    if (r.idx < 0) return;
  } else if (a.updatePosition && Distance(a.transform().position(), r.written) > 1e-4f) {
    // Moved by someone else: the agent goes where its object now is.
    Unplace(r);
    if (!Place(r, AgentPosition(r))) return;
  }
  if (r.hasTarget && !r.targetSent) SendTarget(r);
  const dtCrowdAgentParams want = ParamsOf(a);
  if (!SameParams(want, crowd_->getAgent(r.idx)->params)) crowd_->updateAgentParameters(r.idx, &want);
  if (r.arrived && a.stoppingDistance > 0) {
    const float slack = std::max(0.1f, a.radius * 0.25f);
    // Only a push away from where it stopped sets it going again.
    if (Distance(FromDt(crowd_->getAgent(r.idx)->npos), r.target) > r.arrivedAt + slack) SendTarget(r);
  }
}

void NavWorld::AfterUpdate(AgentRecord& r, float dt) {
  if (r.idx < 0) return;
  NavMeshAgent& a = *r.agent;
  const dtCrowdAgent* ag = crowd_->getAgent(r.idx);
  r.velocity = FromDt(ag->vel);
  if (r.hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    Log::Debug(Who(a) + ": no path to " + Text(r.target) + ": the path search failed; it stays where it is");
    crowd_->resetMoveTarget(r.idx);
    r.targetOk = false;
  }
  r.remaining = Remaining(r);
  if (r.hasTarget && !r.arrived && a.stoppingDistance > 0 && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    // Brake in time to stop at the stopping distance.
    const float v2 = glm::dot(r.velocity, r.velocity);
    const float braking = a.acceleration > 0 ? v2 / (2 * a.acceleration) : 0;
    if (r.remaining <= a.stoppingDistance + braking) {
      crowd_->resetMoveTarget(r.idx);
      r.arrived = true;
      r.arrivedAt = std::max(r.remaining, a.stoppingDistance);
    }
  }
  Transform& t = a.transform();
  if (a.updatePosition) {
    t.SetPosition(FromDt(ag->npos) + Vec3(0, a.baseOffset, 0));
    r.written = t.position();
  }
  const Vec3 flat(r.velocity.x, 0, r.velocity.z);
  if (a.updateRotation && glm::dot(flat, flat) > 1e-6f)
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), a.angularSpeed * dt));
}

void NavWorld::PlaceObstacle(ObstacleRecord& o, float dt) {
  const NavMeshObstacle& ob = *o.obstacle;
  if (ob.carve) {
    if (o.idx >= 0) crowd_->removeAgent(o.idx);
    o.idx = -1;
    return;
  }
  const Vec3 c = ob.transform().TransformPoint(ob.center);
  const float r = ObstacleRadius(ob);
  dtPolyRef ref;
  Vec3 point;
  if (!Nearest(c, Vec3(r + 1, std::max(ob.height, 2.0f) + 2, r + 1), ref, point)) {
    if (o.idx >= 0) crowd_->removeAgent(o.idx);
    o.idx = -1;
    return;
  }
  point = Vec3(c.x, point.y, c.z);
  const dtCrowdAgentParams params = ParamsOf(o);
  if (o.idx < 0) {
    const float p[3] = {point.x, point.y, point.z};
    o.idx = crowd_->addAgent(p, &params);
    if (o.idx < 0) {
      ResetCrowd(capacity_ * 2);  // placed again at the next step
      return;
    }
    o.lastPos = point;
  } else if (!SameParams(params, crowd_->getAgent(o.idx)->params)) {
    crowd_->updateAgentParameters(o.idx, &params);
  }
  dtCrowdAgent* ag = crowd_->getEditableAgent(o.idx);
  const Vec3 v = dt > 0 ? (point - o.lastPos) / dt : Vec3(0);
  const float vel[3] = {v.x, 0, v.z};
  for (int k = 0; k < 3; ++k) {
    ag->npos[k] = point[k];
    ag->vel[k] = ag->dvel[k] = ag->nvel[k] = vel[k];
  }
  ag->state = DT_CROWDAGENT_STATE_INVALID;  // frozen: never moved by the crowd
  o.lastPos = point;
}

void NavWorld::UpdateCrowd(float dt) {
  std::vector<int> priorities;
  for (auto& r : agents_)
    if (r->idx >= 0) priorities.push_back(PriorityOf(*r->agent));
  std::sort(priorities.begin(), priorities.end());
  priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
  if (priorities.size() <= 1) {
    crowd_->update(dt, nullptr);
    for (auto& r : agents_)
      if (r->idx >= 0) r->state = crowd_->getAgent(r->idx)->state;
    return;
  }
  for (int p : priorities) {
    for (auto& r : agents_) {
      if (r->idx < 0) continue;
      dtCrowdAgent* ag = crowd_->getEditableAgent(r->idx);
      const int mine = PriorityOf(*r->agent);
      ag->active = mine <= p;
      ag->state = mine == p ? r->state : static_cast<unsigned char>(DT_CROWDAGENT_STATE_INVALID);
    }
    crowd_->update(dt, nullptr);
    for (auto& r : agents_)
      if (r->idx >= 0 && PriorityOf(*r->agent) == p) r->state = crowd_->getAgent(r->idx)->state;
  }
  for (auto& r : agents_) {
    if (r->idx < 0) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(r->idx);
    ag->active = true;
    ag->state = r->state;
  }
}

void NavWorld::PhysicsStep(float dt) {
  CheckCarves();
  if (dirty_) Build();
  if (!mesh_ || !crowd_ || !(dt > 0)) return;
  for (auto& r : agents_) BeforeUpdate(*r);
  for (auto& o : obstacles_) PlaceObstacle(*o, dt);
  UpdateCrowd(dt);
  for (auto& r : agents_) AfterUpdate(*r, dt);
}

}  // namespace platform::nav_detail
