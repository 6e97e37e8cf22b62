#pragma once
// Rigid bodies: objects that the physics world moves (dynamic) or that move
// others by their own transform (kinematic).
//
// A Rigidbody takes in the non-trigger colliders on its own object while it
// is enabled on an active object. A body without colliders still falls and
// takes forces, but touches nothing.
//
// Timing: bodies move in the engine's physics steps (EngineSystem::
// PhysicsStep, after that step's FixedUpdate calls). A dynamic body writes its
// new world position and rotation back to its transform at the end of each
// step; setting that transform yourself teleports the body, keeping its
// velocity. A kinematic body follows its transform and pushes dynamic bodies
// out of its way. Forces added between two steps (AddForce, AddTorque) act
// during the next step only, as do impulses.

#include "platform/engine/component.h"
#include "platform/math/math.h"

namespace platform {

namespace physics_detail {
class World;
struct Body;
}  // namespace physics_detail

enum class ForceMode : uint8_t {
  Force,           // newtons, for one step: scaled by mass and the step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // newton-seconds, at once: scaled by mass
  VelocityChange,  // like Impulse, ignoring mass
};

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // Kilograms, > 0 (default 1). Smaller values are taken as 1e-4.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Fraction of velocity lost per second, as 1 / (1 + drag x dt) per step
  // (default 0 linear, 0.05 angular).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Gravity (Physics::gravity) acts on dynamic bodies that use it.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  // Whether a spinning body's axis wanders by its own inertia, as a tumbling
  // box's does (default on). A body with the same inertia about every axis
  // (any body without colliders) has no such term but for rounding: off,
  // its spin differs in the last bits only, and its step costs far less.
  bool gyroscopic() const { return gyroscopic_; }
  void SetGyroscopic(bool on);

  // World units per second; radians per second about each world axis.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  // World-space force at the centre of mass, and torque.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Whether the body is at rest and skipped by the world until touched.
  bool IsSleeping() const;
  void WakeUp();

 private:
  friend class physics_detail::World;
  void OnEnable() override;
  void OnDisable() override;
  void Changed();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool gyroscopic_ = true;
  // Until the next step (or until the body exists).
  Vec3 force_{0, 0, 0}, torque_{0, 0, 0}, impulse_{0, 0, 0}, angularImpulse_{0, 0, 0};
  Vec3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};  // while there is no body
  physics_detail::Body* body_ = nullptr;                // while on
};

}  // namespace platform
