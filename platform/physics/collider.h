#pragma once
// Colliders: the shapes that queries hit and that rigid bodies collide with.
//
// A collider is on while its component is enabled and its object is active
// in the hierarchy (from its OnEnable to its OnDisable); it is off, and found
// by nothing, otherwise. The engine's physics world is made on first use;
// nothing needs wiring.
//
// Pose: the shape sits at the object's world position and rotation, offset by
// `center` (local, scaled) and scaled by the object's world scale. Moving the
// object (or any parent) by any transform call is enough: the world takes the
// new pose before the next query or physics step; the shape is not rebuilt.
// A sphere takes the largest scale axis, a capsule the largest of the two
// across its axis.
//
// The object's layer and tag are read from the object when a query runs.
//
// Triggers hit nothing physically. Queries hit them or not as the global
// setting says (Physics::queriesHitTriggers). Overlaps with them are reported
// to TriggerListener components (trigger_listener.h).
//
// Colliders on an object with an enabled Rigidbody move with that body; those
// that are triggers, or on other objects (children included), keep following
// their own transforms.

#include "platform/engine/component.h"
#include "platform/math/math.h"

namespace platform {

class Rigidbody;
namespace physics_detail {
class World;
struct ColliderEntry;
}  // namespace physics_detail

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape shape() const { return shape_; }
  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // The shape's centre in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The enabled Rigidbody on the same object that this collider moves with,
  // or nullptr (triggers never move with a body).
  Rigidbody* attachedRigidbody() const;
  // Whether the collider is on (in the physics world) now.
  bool isOn() const { return entry_ != nullptr; }

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}
  // A size changed: the world takes the new shape at once when on.
  void ShapeChanged();

  Vec3 size_{1, 1, 1};  // box
  float radius_ = 0.5f;  // sphere, capsule
  float height_ = 2.0f;  // capsule, end to end
  int direction_ = 1;    // capsule axis: 0 X, 1 Y, 2 Z

 private:
  friend class physics_detail::World;
  void OnEnable() override;
  void OnDisable() override;

  ColliderShape shape_;
  bool trigger_ = false;
  Vec3 center_{0, 0, 0};
  physics_detail::ColliderEntry* entry_ = nullptr;  // while on
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  // Full edge lengths in local units (default 1 x 1 x 1).
  Vec3 size() const { return size_; }
  void SetSize(const Vec3& size);
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  float radius() const { return radius_; }  // default 0.5
  void SetRadius(float radius);
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  float radius() const { return radius_; }  // default 0.5
  void SetRadius(float radius);
  // End to end, caps included (default 2); never less than twice the radius.
  float height() const { return height_; }
  void SetHeight(float height);
  // The axis: 0 X, 1 Y (default), 2 Z.
  int direction() const { return direction_; }
  void SetDirection(int axis);
};

}  // namespace platform
