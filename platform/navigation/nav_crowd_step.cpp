// The crowd's step: a pass of Detour's crowd per priority present, leaving
// out of each pass the agents it would leave exactly as they are.
//
// A standing agent at rest (no target, no velocity, a one-polygon corridor
// at its own position) comes out of a pass unchanged unless something
// pushes it or its local boundary is due for a refresh; the pass still
// costs it a neighbour search and a move along the mesh. Such an agent,
// once a pass has been seen to leave it bit for bit as it was, is marked
// invalid for the passes that find it the same, out of reach of everything
// that can move in them, and with its boundary in date. It still stands in
// the pass, to be steered round, and its replanning clock runs as the pass
// would run it, so every result is the same as with it walking. A pass with
// no agent left to walk and no path search queued is not run at all.

#include <algorithm>
#include <cstring>

#include <DetourCommon.h>

#include "platform/navigation/nav_util.h"
#include "platform/navigation/nav_world.h"

namespace platform::nav_detail {
namespace {

// Room for rounding when telling who can reach whom.
constexpr float kSlack = 0.01f;
// The most members Detour's neighbour search takes from its grid.
constexpr int kGridSearchTakes = 32;

bool Zero(const float* v) {
  static constexpr float kZero[3] = {0, 0, 0};
  return std::memcmp(v, kZero, sizeof kZero) == 0;
}

bool Same(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

}  // namespace

bool NavWorld::Resting(const AgentRecord& r) const {
  const dtCrowdAgent* ag = &Slot(r.idx);
  return r.state == DT_CROWDAGENT_STATE_WALKING && ag->targetState == DT_CROWDAGENT_TARGET_NONE && !ag->partial &&
         !(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && Zero(ag->vel) && Zero(ag->dvel) &&
         Zero(ag->nvel) && ag->corridor.getPathCount() == 1 && Same(ag->npos, ag->corridor.getPos());
}

bool NavWorld::BoundaryHolds(AgentRecord& r) {
  dtCrowdAgent* ag = &Slot(r.idx);
  const float refresh = ag->params.collisionQueryRange * 0.25f;
  const float* centre = ag->boundary.getCenter();
  if (!(dtVdist2DSqr(ag->npos, centre) < 0.98f * dtSqr(refresh))) return false;
  if (r.boundaryChecked && Same(centre, r.boundaryAt)) return true;
  if (!ag->boundary.isValid(query_.get(), &filter_)) return false;
  r.boundaryChecked = true;
  dtVcopy(r.boundaryAt, centre);
  return true;
}

// In the pass of `priority` (every agent's pass when `only`): which agents
// at rest sit it out, and which take part to show that they have settled.
// True when no agent is left to walk in it.
bool NavWorld::ChooseStill(int priority, bool only, float dt) {
  int walking = 0, resting = 0;
  for (auto& rp : agents_) {
    AgentRecord& r = *rp;
    r.still = r.witness = r.resting = false;
    if (r.idx < 0 || r.state != DT_CROWDAGENT_STATE_WALKING || (!only && r.priority != priority)) continue;
    ++walking;
    r.resting = Resting(r);
    if (r.resting) ++resting;
  }
  if (resting == 0) return walking == 0;
  if (!shortcuts) return false;
  movers_.clear();
  float widest = 0;
  for (auto& rp : agents_) {
    AgentRecord& r = *rp;
    if (r.idx < 0) continue;
    const int mine = r.priority;
    if (!only && mine > priority) continue;  // out of this pass
    const dtCrowdAgent* ag = &Slot(r.idx);
    Mover m;
    m.x = ag->npos[0];
    m.z = ag->npos[2];
    m.radius = m.extent = ag->params.radius;
    if ((only || mine == priority) && r.state == DT_CROWDAGENT_STATE_WALKING) {
      m.agent = &r;
      m.resting = r.resting;
      // The velocity after the pass is at most the one before plus the
      // acceleration allowed; a push moves it at most 0.35 of the overlap
      // (or 0.01 of its wanted speed when right on top of another) in
      // each of Detour's four rounds.
      m.extent += (dtVlen(ag->vel) + ag->params.maxAcceleration * dt) * dt + kSlack;
      m.push = 4 * 0.01f * dtVlen(ag->dvel);
    }
    widest = std::max(widest, m.radius);
    movers_.push_back(m);
  }
  for (auto& o : obstacles_) {
    if (o->idx < 0) continue;
    const dtCrowdAgent* ag = &Slot(o->idx);
    Mover m;
    m.x = ag->npos[0];
    m.z = ag->npos[2];
    m.radius = m.extent = ag->params.radius;
    widest = std::max(widest, m.radius);
    movers_.push_back(m);
  }
  for (Mover& m : movers_)
    if (m.agent) m.push += 4 * 0.35f * (m.radius + widest);

  // Who may be pushed: a push lengthens an agent's reach, which may carry
  // it into others, so it spreads from the pairs that meet at first.
  const auto meet = [](const Mover& a, const Mover& b) {
    const float gap = a.extent + b.extent;
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz <= gap * gap;
  };
  reached_.clear();
  const auto push = [&](Mover& m) {
    if (!m.agent || m.pushed) return;
    m.pushed = true;
    reached_.push_back(&m);
  };
  for (size_t i = 0; i < movers_.size(); ++i)
    for (size_t j = i + 1; j < movers_.size(); ++j)
      if ((movers_[i].agent || movers_[j].agent) && meet(movers_[i], movers_[j])) {
        push(movers_[i]);
        push(movers_[j]);
      }
  for (Mover* m : reached_) m->extent += m->push;
  for (size_t k = 0; k < reached_.size(); ++k) {
    const Mover& p = *reached_[k];
    for (Mover& a : movers_)
      if (a.agent && !a.pushed && meet(a, p)) {
        push(a);
        a.extent += a.push;
      }
  }

  int still = 0;
  for (const Mover& m : movers_) {
    if (!m.resting || m.pushed) continue;
    AgentRecord& r = *m.agent;
    dtCrowdAgent* ag = &Slot(r.idx);
    if (r.settled && Same(ag->npos, r.restAt) && ag->corridor.getFirstPoly() == r.restPoly && BoundaryHolds(r)) {
      r.still = true;
      ++still;
      ++counts.agentsLeftOut;
      ag->state = DT_CROWDAGENT_STATE_INVALID;
      ag->targetReplanTime += dt;  // all that a pass changes in a standing agent
    } else {
      r.witness = true;
      dtVcopy(r.restAt, ag->npos);
      r.restPoly = ag->corridor.getFirstPoly();
    }
  }
  return still == walking;
}

void NavWorld::AfterPass(int priority, bool only) {
  for (auto& rp : agents_) {
    AgentRecord& r = *rp;
    if (r.idx < 0 || (!only && r.priority != priority)) continue;
    dtCrowdAgent* ag = &Slot(r.idx);
    if (r.still) {
      ag->state = r.state;
      r.still = false;
      continue;
    }
    r.state = ag->state;
    r.settled = r.witness && Resting(r) && Same(ag->npos, r.restAt) && ag->corridor.getFirstPoly() == r.restPoly;
    r.witness = false;
  }
}

// A request dropped while Detour's queue works on it stays in the queue.
void NavWorld::Abandon(const AgentRecord& r) {
  if (r.idx >= 0 && crowd_ && crowd_->getAgent(r.idx)->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
    requestDropped_ = true;
}

// After each update: a finished or failed search may stay queued for three
// more updates.
void NavWorld::NoteRequests() {
  bool busy = false;
  for (auto& r : agents_) {
    if (r->idx < 0) continue;
    const unsigned char t = Slot(r->idx).targetState;
    busy = busy || Pending(t) || t == DT_CROWDAGENT_TARGET_FAILED;
  }
  quietUpdates_ = busy ? 0 : std::min(quietUpdates_ + 1, 1000);
}

void NavWorld::Pass(int priority, bool only, float dt) {
  if (!only) {
    // Only this priority moves; the more important stand frozen, the less
    // important are left out.
    for (auto& r : agents_) {
      if (r->idx < 0) continue;
      dtCrowdAgent* ag = &Slot(r->idx);
      const int mine = r->priority;
      ag->active = mine <= priority;
      ag->state = mine == priority ? r->state : static_cast<unsigned char>(DT_CROWDAGENT_STATE_INVALID);
    }
  }
  // With nobody to walk and no search queued, an update would change nothing.
  const bool idle = ChooseStill(priority, only, dt) && quietUpdates_ >= 3 && !requestDropped_ && shortcuts;
  if (idle) {
    ++counts.passesSkipped;
  } else {
    SetAside();
    crowd_->update(dt, nullptr);
    for (const int idx : setAside_) Slot(idx).active = true;
    NoteRequests();
  }
  AfterPass(priority, only);
}

// Frozen members (the more important agents, those at rest left out, the
// obstacles) that no walker can reach sit out the update as well: it looks at
// them only as a walker's neighbours, found within the walker's range. Not
// while Detour's neighbour grid holds more than a search takes from it, as
// then who else is there decides whom it finds; and not one whose path
// search is under way, as the update reads the result.
void NavWorld::SetAside() {
  setAside_.clear();
  if (!shortcuts) return;
  walkers_.clear();
  frozen_.clear();
  const auto note = [&](int idx) {
    if (idx < 0 || !Slot(idx).active) return;
    (Slot(idx).state == DT_CROWDAGENT_STATE_WALKING ? walkers_ : frozen_).push_back(idx);
  };
  for (auto& r : agents_) note(r->idx);
  for (auto& o : obstacles_) note(o->idx);
  if (frozen_.empty() || walkers_.size() + frozen_.size() > static_cast<size_t>(kGridSearchTakes)) return;
  for (const int i : frozen_) {
    dtCrowdAgent& ag = Slot(i);
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
    bool reached = false;
    for (size_t w = 0; w < walkers_.size() && !reached; ++w) {
      const dtCrowdAgent& by = Slot(walkers_[w]);
      const float dx = ag.npos[0] - by.npos[0], dz = ag.npos[2] - by.npos[2];
      const float reach = by.params.collisionQueryRange + kSlack;
      reached = dx * dx + dz * dz <= reach * reach;
    }
    if (reached) continue;
    ag.active = false;
    setAside_.push_back(i);
    ++counts.membersSetAside;
  }
}

void NavWorld::UpdateCrowd(float dt) {
  std::vector<int>& priorities = priorities_;
  priorities.clear();
  for (auto& r : agents_) {
    r->priority = PriorityOf(*r->agent);  // no one can change it within the step
    if (r->idx >= 0) priorities.push_back(r->priority);
  }
  std::sort(priorities.begin(), priorities.end());
  priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
  if (priorities.size() <= 1) {
    Pass(priorities.empty() ? 0 : priorities.front(), true, dt);
    return;
  }
  for (int p : priorities) Pass(p, false, dt);
  for (auto& r : agents_) {
    if (r->idx < 0) continue;
    dtCrowdAgent* ag = &Slot(r->idx);
    ag->active = true;
    ag->state = r->state;
  }
}

void UseShortcuts(Engine& engine, bool on) { engine.Service<NavWorld>().shortcuts = on; }
ShortcutCounts Shortcuts(Engine& engine) { return engine.Service<NavWorld>().counts; }

void NavWorld::PhysicsStep(float dt) {
  CheckCarves();
  if (dirty_) Build();
  if (!mesh_ || !crowd_ || !(dt > 0)) return;
  // Nothing in the agents' preparation moves or changes an obstacle.
  widestNow_ = WidestObstacle();
  for (auto& r : agents_) BeforeUpdate(*r);
  widestNow_ = -1;
  for (auto& o : obstacles_) PlaceObstacle(*o, dt);
  UpdateCrowd(dt);
  for (auto& r : agents_) AfterUpdate(*r, dt);
}

}  // namespace platform::nav_detail
