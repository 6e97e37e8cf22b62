/*
 * Stores a body's settings, velocities and gathered pushes, and tells the physics world of changes
 * while body_ is set. Switching on adds the component to the world; switching off or destruction
 * removes it. Setters store their value first and then call Changed, which does nothing without a
 * body.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/world.h"

namespace platform {

Rigidbody::~Rigidbody() {
  // The world's destructor nulls body_ on the bodies it drops, so this never follows a pointer to
  // one of those.
  if (body_)
    if (auto* w = body_->world) w->Remove(*this);
}

void Rigidbody::OnEnable() { engine().Service<physics_detail::World>().Add(*this); }
void Rigidbody::OnDisable() {
  if (body_) body_->world->Remove(*this);
}

void Rigidbody::Changed() {
  if (body_) body_->world->Reconfigure(*this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, 1e-4f);
  Changed();
}
void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  Changed();
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  Changed();
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Changed();
}
void Rigidbody::SetGyroscopic(bool on) {
  gyroscopic_ = on;
  Changed();
}
void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  Changed();
}

Vec3 Rigidbody::velocity() const {
  if (!body_) return velocity_;
  // While a body exists Bullet holds the current velocity, and velocity_ may lag behind it.
  const btVector3 v = btRigidBody::upcast(body_->bt.get())->getLinearVelocity();
  return {v.x(), v.y(), v.z()};
}
void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  if (body_) {
    // ApplyVelocity is handed the whole component, so the stored spin is first refreshed from
    // Bullet; otherwise an old value could go along with the new velocity.
    angularVelocity_ = angularVelocity();
    body_->world->ApplyVelocity(*this);
  }
}
Vec3 Rigidbody::angularVelocity() const {
  if (!body_) return angularVelocity_;
  const btVector3 w = btRigidBody::upcast(body_->bt.get())->getAngularVelocity();
  return {w.x(), w.y(), w.z()};
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (body_) {
    velocity_ = velocity();
    body_->world->ApplyVelocity(*this);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // force_ sums newtons, so an acceleration of 10 on mass 2 adds 20. The mass is the one at this
    // call; a later SetMass does not rescale what is already gathered.
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass_; break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  // Acceleration and VelocityChange are taken about a unit inertia.
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: torque_ += torque; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: angularImpulse_ += torque; break;
  }
}

bool Rigidbody::IsSleeping() const {
  return body_ && !body_->bt->isActive();
}

void Rigidbody::WakeUp() {
  // Passing true makes Bullet wake kinematic bodies as well, which it would otherwise skip.
  if (body_) body_->bt->activate(true);
}

}  // namespace platform
