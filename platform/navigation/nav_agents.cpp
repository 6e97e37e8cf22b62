// Agents and non-carving obstacles in the crowd.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/navigation/nav_util.h"
#include "platform/navigation/nav_world.h"

namespace platform::nav_detail {
namespace {
// Room for rounding in the bounds of a polygon and a query box.
constexpr float kOverlapSlack = 0.01f;
}  // namespace

// ---------------------------------------------------------------- agents

bool NavWorld::Standing(const AgentRecord& r) const {
  // The idx test comes first because Slot needs an agent that is in the crowd. The last line
  // catches a target that was dropped, such as after a failed path search.
  if (r.idx < 0 || !r.hasTarget || r.arrived || r.agent->isStopped()) return true;
  return Slot(r.idx).targetState == DT_CROWDAGENT_TARGET_NONE;
}

dtCrowdAgentParams NavWorld::ParamsOf(const AgentRecord& r) const {
  const NavMeshAgent& a = *r.agent;
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  // A stopped agent keeps its slot and its target and merely gets a top speed of zero, so it can
  // go on later.
  p.maxSpeed = a.isStopped() ? 0.0f : std::max(a.speed, 0.0f);
  // Detour measures this range to a neighbour's centre. Without the widest obstacle's radius
  // added, an agent could reach the edge of a large obstacle before noticing it.
  p.collisionQueryRange = p.radius * kNeighbourRadii + WidestObstacle();
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // A standing agent wants no velocity, and Detour's sampling, aligned to the
  // wanted velocity, would only ever pick none: it holds its place for free
  // and the moving ones steer round it.
  if (!Standing(r) && a.avoidanceQuality != AvoidanceQuality::None) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = AvoidanceSlot(a.avoidanceQuality);
  p.queryFilterType = 0;
  return p;
}

float NavWorld::WidestObstacle() const {
  // A value of zero or more is an answer worked out earlier; a negative one means the obstacles
  // must be scanned. Radii of 0.5 and 2 give 2, and no obstacle gives 0.
  if (widestNow_ >= 0) return widestNow_;
  float widest = 0;
  for (const auto& o : obstacles_)
    if (!o->obstacle->carve) widest = std::max(widest, ObstacleRadius(*o->obstacle));
  return widest;
}

// Speed, acceleration and update flags stay zero, since PlaceObstacle writes the position and
// velocity itself.
dtCrowdAgentParams NavWorld::ParamsOf(const ObstacleRecord& o, float radius) const {
  dtCrowdAgentParams p{};
  const NavMeshObstacle& ob = *o.obstacle;
  p.radius = std::max(radius, 0.01f);
  const float sy = std::abs(ob.transform().lossyScale().y);
  // A box 3 high scaled by 2 counts as 6. A low obstacle is raised to the agent height, so that it
  // still overlaps the agents vertically.
  p.height = std::max((ob.shape == NavMeshObstacleShape::Box ? ob.size.y : ob.height) * sy, settings_.agentHeight);
  p.collisionQueryRange = p.radius;
  p.pathOptimizationRange = p.radius;
  return p;
}

// The crowd works with points on the mesh, while the transform sits baseOffset above them.
// AfterUpdate and Warp add the offset back.
Vec3 NavWorld::AgentPosition(const AgentRecord& r) const {
  return r.agent->transform().position() - Vec3(0, r.agent->baseOffset, 0);
}

bool NavWorld::Place(AgentRecord& r, const Vec3& at) {
  if (!mesh_ || !crowd_) return false;
  const NavMeshAgent& a = *r.agent;
  dtPolyRef ref;
  Vec3 point;
  // For radius 0.5 and height 2 the search reaches 1.5 sideways and 2.5 up and down.
  const Vec3 ext(a.radius * 2 + 0.5f, a.height + 0.5f, a.radius * 2 + 0.5f);
  if (!Nearest(at, ext, ref, point)) {
    // BeforeUpdate tries again at each step, so the flag limits the message to one until the agent
    // is placed or warped.
    if (!r.loggedOffMesh)
      Log::Debug(Who(a) + ": not on the navigation mesh at " + Text(at) + "; it stays where it is");
    r.loggedOffMesh = true;
    return false;
  }
  const dtCrowdAgentParams params = ParamsOf(r);
  const float pos[3] = {point.x, point.y, point.z};
  const int idx = crowd_->addAgent(pos, &params);
  // A negative index means the crowd is full. The reset fills in this record as well, so the rest
  // of the method must not run on top of it.
  if (idx < 0) {
    ResetCrowd(capacity_ * 2);  // places this agent too
    return r.idx >= 0;
  }
  r.idx = idx;
  r.settled = r.boundaryChecked = false;
  r.state = crowd_->getAgent(idx)->state;
  r.loggedOffMesh = false;
  r.targetSent = false;
  if (r.hasTarget) {
    SendTarget(r);
    // The first parameters were taken before the target was sent, when the agent counted as
    // standing and got no obstacle avoidance. They are taken again now that it may be moving.
    const dtCrowdAgentParams going = ParamsOf(r);
    if (!SameParams(going, params)) crowd_->updateAgentParameters(idx, &going);
  }
  return true;
}

// hasTarget and target are kept, so a later Place sends the agent on its way again.
void NavWorld::Unplace(AgentRecord& r) {
  Abandon(r);
  if (r.idx >= 0 && crowd_) crowd_->removeAgent(r.idx);
  r.idx = -1;
  r.settled = false;
}

bool NavWorld::SendTarget(AgentRecord& r) {
  // Set even when the search below fails, so that BeforeUpdate does not repeat a hopeless search
  // at every step.
  r.targetSent = true;
  r.arrived = false;
  const NavMeshAgent& a = *r.agent;
  dtPolyRef ref;
  Vec3 point;
  // Much wider than the box in Place: with radius 0.5 it reaches 5 sideways, so a target somewhat
  // off the mesh still counts.
  const Vec3 ext(a.radius * 2 + 4, a.height + 4, a.radius * 2 + 4);
  if (!Nearest(r.target, ext, ref, point)) {
    Log::Debug(Who(a) + ": no path to " + Text(r.target) + ": no navigation mesh near it; it stays where it is");
    Abandon(r);
    if (r.idx >= 0) crowd_->resetMoveTarget(r.idx);
    r.targetOk = false;
    return false;
  }
  const float p[3] = {point.x, point.y, point.z};
  Abandon(r);
  if (r.idx >= 0) crowd_->requestMoveTarget(r.idx, ref, p);
  r.targetOk = true;
  return true;
}

bool NavWorld::SetDestination(AgentRecord& r, const Vec3& target) {
  // Compared before r.target is overwritten. This lets a caller set the same destination every
  // frame without a new path search or a repeated message.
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
    // Place and BeforeUpdate look at this flag and send the target once the agent has a slot.
    r.targetSent = false;
    r.targetOk = Nearest(target, Vec3(a.radius * 2 + 4, a.height + 4, a.radius * 2 + 4), ref, point);
    if (!r.targetOk && !same)
      Log::Debug(Who(a) + ": no path to " + Text(target) + ": no navigation mesh near it; it stays where it is");
    return r.targetOk;
  }
  return SendTarget(r);
}

// The agent keeps its place in the crowd and still takes up room there; it just has nowhere to go.
void NavWorld::ResetPath(AgentRecord& r) {
  r.hasTarget = false;
  r.targetSent = false;
  r.arrived = false;
  Abandon(r);
  if (r.idx >= 0 && crowd_) crowd_->resetMoveTarget(r.idx);
}

bool NavWorld::Warp(AgentRecord& r, const Vec3& position) {
  if (!EnsureBuilt()) return false;
  Unplace(r);
  r.loggedOffMesh = false;
  // On failure the agent is out of the crowd and its transform has not moved, so BeforeUpdate
  // tries again from the old position.
  if (!Place(r, position - Vec3(0, r.agent->baseOffset, 0))) return false;
  const Vec3 p = FromDt(crowd_->getAgent(r.idx)->npos) + Vec3(0, r.agent->baseOffset, 0);
  Transform& t = r.agent->transform();
  t.SetPosition(p);
  // Read back rather than copied from p: BeforeUpdate takes a difference from the transform as a
  // move by someone else, and rounding in the transform should not look like one.
  r.written = t.position();
  r.velocity = Vec3(0);
  return true;
}

bool NavWorld::PathPending(const AgentRecord& r) const {
  if (!r.hasTarget) return false;
  // A target not yet sent counts as pending as long as there is a mesh to search.
  if (r.idx < 0 || !r.targetSent) return mesh_ != nullptr;
  return Pending(crowd_->getAgent(r.idx)->targetState);
}

bool NavWorld::HasPath(const AgentRecord& r) const {
  return r.hasTarget && r.idx >= 0 && crowd_->getAgent(r.idx)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavWorld::Remaining(const AgentRecord& r) const {
  if (!r.hasTarget) return 0;
  // Without a slot or a valid path the straight line to the target stands in for the path length.
  if (r.idx < 0) return Distance(AgentPosition(r), r.target);
  const dtCrowdAgent* ag = &Slot(r.idx);
  const Vec3 pos = FromDt(ag->npos);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return Distance(pos, r.target);
  float d = 0;
  Vec3 prev = pos;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = FromDt(&ag->cornerVerts[3 * i]);
    d += Distance(prev, c);
    prev = c;
  }
  // Detour keeps just the next few corners. If the last is not the end of the path, the rest is
  // taken as a straight line: from the origin by corners (3,0,0) and (3,0,4) to a target at
  // (3,0,10) is 3 + 4 + 6 = 13.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += Distance(prev, r.target);
  return d;
}

// Runs before the crowd's step. The order matters: the agent needs a slot before its target can be
// sent, and the parameters come last because sending a target changes whether it is standing.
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
  if (r.arrived && a.stoppingDistance > 0) {
    // For radius 0.5 the slack is 0.125, so an agent that stopped at 2 sets off again beyond
    // 2.125.
    const float slack = std::max(0.1f, a.radius * 0.25f);
    // Only a push away from where it stopped sets it going again.
    if (Distance(FromDt(Slot(r.idx).npos), r.target) > r.arrivedAt + slack) SendTarget(r);
  }
  const dtCrowdAgentParams want = ParamsOf(r);
  if (!SameParams(want, Slot(r.idx).params)) crowd_->updateAgentParameters(r.idx, &want);
}

void NavWorld::AfterUpdate(AgentRecord& r, float dt) {
  if (r.idx < 0) return;
  NavMeshAgent& a = *r.agent;
  const dtCrowdAgent* ag = &Slot(r.idx);
  r.velocity = FromDt(ag->vel);
  if (r.hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    Log::Debug(Who(a) + ": no path to " + Text(r.target) + ": the path search failed; it stays where it is");
    // Clearing the failed state makes the agent a standing one and keeps the message from
    // repeating at the next step.
    crowd_->resetMoveTarget(r.idx);
    r.targetOk = false;
  }
  r.remaining = Remaining(r);
  if (r.hasTarget && !r.arrived && a.stoppingDistance > 0 && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    // Brake in time to stop at the stopping distance.
    const float v2 = glm::dot(r.velocity, r.velocity);
    // The distance needed to stop is v² / 2a. At speed 4 and acceleration 8 it is 1, so with a
    // stopping distance of 2 the target is dropped at 3 remaining.
    const float braking = a.acceleration > 0 ? v2 / (2 * a.acceleration) : 0;
    if (r.remaining <= a.stoppingDistance + braking) {
      crowd_->resetMoveTarget(r.idx);
      r.arrived = true;
      // Keeps the distance at which braking began, if that is larger; otherwise BeforeUpdate could
      // take the agent for pushed away while it is still slowing down.
      r.arrivedAt = std::max(r.remaining, a.stoppingDistance);
    }
  }
  Transform& t = a.transform();
  if (a.updatePosition) {
    t.SetPosition(FromDt(ag->npos) + Vec3(0, a.baseOffset, 0));
    r.written = t.position();
  }
  // Without the height the agent turns about the up axis and does not tilt on slopes. Below a
  // speed of about 0.001 the direction means little, so the rotation is kept.
  const Vec3 flat(r.velocity.x, 0, r.velocity.z);
  if (a.updateRotation && glm::dot(flat, flat) > 1e-6f)
    t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), a.angularSpeed * dt));
}

// Whether Detour's nearest point to `c` within `halfExtents` is known
// without a search: on a flat mesh any polygon it picks gives the same
// height, and it finds one whenever the box meets a polygon's bounds (the
// last one found, say): its bounds tree rounds box and polygon alike.
bool NavWorld::OverFlat(const ObstacleRecord& o, const Vec3& c, const Vec3& halfExtents) const {
  if (!flat_ || !o.under || !shortcuts) return false;
  // Shrinks the box a little, so that a near miss goes to the real search instead of being decided
  // by rounding.
  const float m = kOverlapSlack;
  // With a polygon from 0 to 10 in x, a centre at 11 and a half extent of 1.5, the left edge is
  // 9.51 and still meets it.
  return o.underMin[0] <= c.x + halfExtents.x - m && o.underMax[0] >= c.x - halfExtents.x + m &&
         o.underMin[1] <= c.z + halfExtents.z - m && o.underMax[1] >= c.z - halfExtents.z + m &&
         std::abs(c.y - flatY_) <= halfExtents.y - m;
}

void NavWorld::KeepUnder(ObstacleRecord& o, dtPolyRef ref) const {
  // Cleared first, so that an early return leaves nothing for OverFlat to rely on.
  o.under = 0;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (!flat_ || dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly)) || poly->vertCount == 0) return;
  const float* v = &tile->verts[3 * poly->verts[0]];
  // Index 0 holds x and index 1 holds z; the height is left to flatY_.
  o.underMin[0] = o.underMax[0] = v[0];
  o.underMin[1] = o.underMax[1] = v[2];
  for (int i = 1; i < poly->vertCount; ++i) {
    v = &tile->verts[3 * poly->verts[i]];
    o.underMin[0] = std::min(o.underMin[0], v[0]);
    o.underMax[0] = std::max(o.underMax[0], v[0]);
    o.underMin[1] = std::min(o.underMin[1], v[2]);
    o.underMax[1] = std::max(o.underMax[1], v[2]);
  }
  o.under = ref;
}

// Stands the obstacle in the crowd as an agent that is moved by hand, so the real agents steer
// round it like any neighbour.
void NavWorld::PlaceObstacle(ObstacleRecord& o, float dt) {
  const NavMeshObstacle& ob = *o.obstacle;
  if (ob.carve) {
    // A carving obstacle is a hole in the mesh instead, so one switched to carving gives its slot
    // back.
    if (o.idx >= 0) crowd_->removeAgent(o.idx);
    o.idx = -1;
    return;
  }
  const Vec3 c = ob.transform().TransformPoint(ob.center);
  const float r = ObstacleRadius(ob);
  const Vec3 ext(r + 1, std::max(ob.height, 2.0f) + 2, r + 1);
  dtPolyRef ref;
  Vec3 point;
  if (OverFlat(o, c, ext)) {
    point = Vec3(c.x, flatY_, c.z);
    ++counts.obstaclesPlaced;
  } else if (Nearest(c, ext, ref, point)) {
    KeepUnder(o, ref);
  } else {
    if (o.idx >= 0) crowd_->removeAgent(o.idx);
    o.idx = -1;
    return;
  }
  // Just the height comes from the mesh. The nearest point may lie on the mesh's edge, and using
  // its x and z would shift an obstacle that stands beyond it.
  point = Vec3(c.x, point.y, c.z);
  const dtCrowdAgentParams params = ParamsOf(o, r);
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
  // The velocity comes from the movement since the last call: 0.1 in 0.02 seconds is 5 per second.
  // A newly added obstacle has lastPos equal to point and so starts at rest.
  const Vec3 v = dt > 0 ? (point - o.lastPos) / dt : Vec3(0);
  const float vel[3] = {v.x, 0, v.z};
  for (int k = 0; k < 3; ++k) {
    ag->npos[k] = point[k];
    // Detour's avoidance reads both the actual and the desired velocity of a neighbour, so they
    // are kept equal.
    ag->vel[k] = ag->dvel[k] = ag->nvel[k] = vel[k];
  }
  ag->state = DT_CROWDAGENT_STATE_INVALID;  // frozen: never moved by the crowd
  o.lastPos = point;
}

}  // namespace platform::nav_detail
