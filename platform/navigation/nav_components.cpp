/*
 * Connects the navigation components and the free query functions to the engine's NavWorld, which
 * does the work. Components add themselves when enabled and remove themselves when disabled; in
 * between, an agent's record_ links it to its state in the world. The agent's getters read that
 * record or ask the world about it, and fall back to a neutral answer without one. The NavMesh
 * functions find the world through the current engine and return false when there is none.
 */
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_world.h"

#include "platform/log/log.h"

namespace platform {
namespace {
nav_detail::NavWorld& WorldOf(Component& c) { return c.engine().Service<nav_detail::NavWorld>(); }
nav_detail::NavWorld* Current() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->Service<nav_detail::NavWorld>() : nullptr;
}
}  // namespace

void NavMeshSurface::OnEnable() { WorldOf(*this).Add(*this); }
void NavMeshSurface::OnDisable() {
  // Uses the lookup that may return null, so disabling does nothing when the engine has no
  // NavWorld.
  if (auto* w = engine().FindService<nav_detail::NavWorld>()) w->Remove(*this);
}

void NavMeshObstacle::OnEnable() { WorldOf(*this).Add(*this); }
void NavMeshObstacle::OnDisable() {
  if (auto* w = engine().FindService<nav_detail::NavWorld>()) w->Remove(*this);
}

void NavMeshAgent::OnEnable() { WorldOf(*this).Add(*this); }
void NavMeshAgent::OnDisable() {
  if (auto* w = engine().FindService<nav_detail::NavWorld>()) w->Remove(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!record_) {
    Log::Debug("NavMeshAgent on '" + gameObject().name() + "': no path: the agent is not enabled on an active object");
    return false;
  }
  return engine().Service<nav_detail::NavWorld>().SetDestination(*record_, target);
}

Vec3 NavMeshAgent::destination() const {
  // Without a target the agent's own position is returned, so a caller measuring the distance to
  // it gets zero.
  return record_ && record_->hasTarget ? record_->target : transform().position();
}

void NavMeshAgent::ResetPath() {
  if (record_) engine().Service<nav_detail::NavWorld>().ResetPath(*record_);
}

// An enabled agent can have a record and still be out of the crowd; its idx is then negative.
bool NavMeshAgent::isOnNavMesh() const { return record_ && record_->idx >= 0; }
bool NavMeshAgent::hasPath() const {
  return record_ && engine().Service<nav_detail::NavWorld>().HasPath(*record_);
}
bool NavMeshAgent::pathPending() const {
  return record_ && engine().Service<nav_detail::NavWorld>().PathPending(*record_);
}
// Zero also comes back for an agent that is off, so it does not by itself prove arrival.
float NavMeshAgent::remainingDistance() const { return record_ ? record_->remaining : 0.0f; }
Vec3 NavMeshAgent::velocity() const { return record_ ? record_->velocity : Vec3(0); }

bool NavMeshAgent::Warp(const Vec3& position) {
  return record_ && engine().Service<nav_detail::NavWorld>().Warp(*record_, position);
}

namespace NavMesh {
bool Build() {
  auto* w = Current();
  return w && w->Build();
}
bool IsBuilt() {
  auto* w = Current();
  // May run a whole build when one is due, so this is not always a cheap question.
  return w && w->EnsureBuilt();
}
bool SamplePosition(const Vec3& position, float maxDistance, Vec3& hit) {
  auto* w = Current();
  return w && w->SamplePosition(position, maxDistance, hit);
}
bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  // Cleared before the world is looked up, so a call without an engine doesn't leave an earlier
  // path's corners behind.
  corners.clear();
  auto* w = Current();
  return w && w->CalculatePath(from, to, corners);
}
}  // namespace NavMesh

}  // namespace platform
