/*
 * Keeps the physics world in step with a collider's state. Enabling adds the collider, disabling
 * removes it, and a setter stores its new value before ShapeChanged asks the world to reshape it.
 * entry_ is set only while the collider is on, so on a collider that is off the setters just
 * store.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/physics/world.h"

namespace platform {
namespace {
physics_detail::World& WorldOf(Component& c) { return c.engine().Service<physics_detail::World>(); }
}  // namespace

Collider::~Collider() {
  // Switching off always comes first; this only guards a world left behind.
  if (entry_)
    if (auto* w = entry_->world) w->Remove(*this);
}

void Collider::OnEnable() { WorldOf(*this).Add(*this); }
void Collider::OnDisable() {
  if (entry_) entry_->world->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (entry_) entry_->world->Reshape(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return entry_ ? entry_->body->rigidbody : nullptr; }

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // An axis out of range lands on the nearest valid one: -1 becomes 0 and 5 becomes 2.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

}  // namespace platform
