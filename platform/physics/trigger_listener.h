#pragma once
// Trigger overlaps, reported to components.
//
// A component that also derives from TriggerListener hears about every
// overlap that begins or ends between a trigger collider and another collider
// (trigger or not), when either collider is on the component's own object:
//
//   class MissileJeep : public platform::Component, public platform::TriggerListener {
//     void OnTriggerEnter(platform::Collider& other) override;
//   };
//
// Two colliders overlap when some point lies inside both of their shapes,
// exactly as the colliders give them (a box with sharp corners); shapes that
// only touch do not.
//
// Timing: overlaps are found in each physics step (EngineSystem::PhysicsStep)
// from the poses at its start, after that step's FixedUpdate calls (so a
// dynamic body is seen where it was before the step moved it); the calls are
// made at the end of that step, within the fixed step, in a fixed order (by
// the order in which the colliders last switched on; the first collider's
// side first). Only enabled listeners on active objects are
// called. An overlap that is under way when a collider switches on is
// entered at the next step. A collider that switches off (or is destroyed)
// ends its overlaps silently: OnTriggerExit is called only for overlaps that
// end by moving apart. Colliders on the same object never overlap each other;
// neither do pairs of layers set apart by Physics::IgnoreLayerCollision.
// No rigid body is needed on either side.

namespace platform {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  // `other` is the collider on the other object.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace platform
