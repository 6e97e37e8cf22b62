// The world's physics step: poses in, Bullet's step, poses out, and the
// trigger overlaps that began or ended.

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/math/functions.h"
#include "platform/physics/broadphase_moves.h"
#include "platform/physics/overlap_shapes.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/settings.h"
#include "platform/physics/trigger_listener.h"
#include "platform/physics/world.h"

namespace platform::physics_detail {
namespace {

template <class F>
void Guarded(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of a component on '" + c.gameObject().name() + "' failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of a component on '" + c.gameObject().name() + "' failed: unknown error");
  }
}

// Bullet's predictIntegratedTransform (its exponential-map step on the
// body's pose and velocities), with our Sin and Cos: Bullet's calls sinf and
// cosf, whose last bits differ between C libraries.
void PredictPose(const btRigidBody& rigid, btScalar dt, btTransform& out) {
  const btTransform& now = rigid.getWorldTransform();
  const btVector3& w = rigid.getAngularVelocity();
  out.setOrigin(now.getOrigin() + rigid.getLinearVelocity() * dt);
  const btScalar angle2 = w.length2();
  btScalar angle = angle2 > SIMD_EPSILON ? btSqrt(angle2) : 0;
  if (angle * dt > ANGULAR_MOTION_THRESHOLD) angle = ANGULAR_MOTION_THRESHOLD / dt;
  // Below 0.001 the sine's series: sin(a t / 2) / a ~ t/2 - t^3 a^2 / 48.
  const btVector3 axis = angle < btScalar(0.001)
                             ? w * (btScalar(0.5) * dt - (dt * dt * dt) * btScalar(0.020833333333) * angle * angle)
                             : w * (Sin(btScalar(0.5) * angle * dt) / angle);
  const btQuaternion turn(axis.x(), axis.y(), axis.z(), Cos(angle * dt * btScalar(0.5)));
  btQuaternion turned = turn * now.getRotation();
  turned.safeNormalize();
  if (turned.length2() > SIMD_EPSILON) {
    out.setRotation(turned);
  } else {
    out.setBasis(now.getBasis());
  }
}

// A collider's shape where `pose` puts it, as the overlap tests take it.
Solid SolidOf(const ColliderEntry& e, const btTransform& pose) {
  auto d = [](const btVector3& v) { return DVec3(v.x(), v.y(), v.z()); };
  Solid s;
  s.centre = d(pose.getOrigin());
  for (int k = 0; k < 3; ++k) s.axes[k] = d(pose.getBasis().getColumn(k));
  const btCollisionShape* shape = e.shape.get();
  switch (e.collider->shape()) {
    case ColliderShape::Box:
      s.kind = Solid::Kind::Box;
      s.half = d(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
      break;
    case ColliderShape::Sphere:
      s.kind = Solid::Kind::Round;
      s.radius = static_cast<const btSphereShape*>(shape)->getRadius();
      break;
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<const btCapsuleShape*>(shape);
      s.kind = Solid::Kind::Round;
      s.radius = cap->getRadius();
      s.halfHeight = cap->getHalfHeight();
      s.axis = cap->getUpAxis();
      break;
    }
  }
  return s;
}

}  // namespace

// ---------------------------------------------------------------- poses

void World::Sync() {
  if (Transform::poseEpoch() == syncedEpoch_) return;
  for (Body* b : bodies_)
    if (b->object->transform().worldVersion() != b->seen) SyncBody(*b);
  syncedEpoch_ = Transform::poseEpoch();
}

void World::SyncBody(Body& b) {
  const Transform& t = b.object->transform();
  const uint64_t version = t.worldVersion();
  if (version == b.seen) return;
  b.seen = version;
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  const Vec3 scale = t.lossyScale();
  const bool scaled = scale != b.scale;
  const bool turned = rot != b.rot;
  if (!scaled && !turned && pos == b.pos) return;
  b.pos = pos;
  b.rot = rot;
  b.scale = scale;
  if (b.kind == Body::Kind::Lone) {
    if (scaled) {
      // Rescaling keeps the shape (and Bullet's cached pairs) in place.
      ColliderEntry& e = *b.colliders.front();
      e.shape->setLocalScaling(Scaling(e.collider->shape(), e.collider->direction_, scale));
      Measure(b);
    }
    if (scaled || turned) {
      PlaceLone(b);
    } else {
      SlideLone(b);
    }
    MoveStaticBox(*world_, *broadphase_, *b.bt, b.extent);
    return;
  }
  if (scaled) {
    auto* rigid = btRigidBody::upcast(b.bt.get());
    const btVector3 v = rigid->getLinearVelocity(), w = rigid->getAngularVelocity();
    BuildRigid(b);
    rigid->setLinearVelocity(v);
    rigid->setAngularVelocity(w);
    return;
  }
  auto* rigid = btRigidBody::upcast(b.bt.get());
  const btTransform pose(ToBt(rot), ToBt(pos));
  if (b.kind == Body::Kind::Kinematic) {
    static_cast<KinematicState*>(b.motion.get())->pose = pose;
    rigid->setWorldTransform(pose);
  } else {
    // A dynamic body whose transform was set: a teleport, which Bullet's
    // inertia in world axes does not follow.
    FreshenInertia(b);
    rigid->setWorldTransform(pose);
    rigid->setInterpolationWorldTransform(pose);
    rigid->activate(true);
  }
  if (!b.colliders.empty()) world_->updateSingleAabb(rigid);
}

void World::WriteBack() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Body& b = *bodies_[i];
    if (b.kind != Body::Kind::Dynamic || !b.bt->isActive()) continue;
    const btTransform& pose = b.bt->getWorldTransform();
    Transform& t = b.object->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // What the transform reads back, so that the next sync sees no teleport.
    b.pos = t.position();
    b.rot = t.rotation();
    b.seen = t.worldVersion();
  }
}

// ---------------------------------------------------------------- step

// Bullet's step for a body alone in an island of its own, in Bullet's order
// and through its own methods, so that the body moves exactly as it did
// inside the world: gravity on the awake, damping and the predicted pose,
// sleep for an island that wants it, the solver's pass (which only turns
// the forces into velocity when there is nothing to touch), the move, the
// deactivation clock, and the forces cleared.
void World::StepFree(float dt) {
  const bool steps = !btFuzzyZero(dt);
  for (Body* b : bodies_) {
    if (!Free(*b)) continue;
    auto* rigid = btRigidBody::upcast(b->bt.get());
    if (!steps) {
      rigid->clearForces();
      continue;
    }
    if (rigid->isActive()) rigid->applyGravity();
    // Bullet's applyDamping, with its powers taken once per step length.
    if (b->dampedStep != dt) {
      b->dampedStep = dt;
      // Our Pow, not Bullet's powf: the same bits in every build.
      b->linearKept = Pow(btScalar(1) - rigid->getLinearDamping(), dt);
      b->angularKept = Pow(btScalar(1) - rigid->getAngularDamping(), dt);
    }
    rigid->setLinearVelocity(rigid->getLinearVelocity() * b->linearKept);
    rigid->setAngularVelocity(rigid->getAngularVelocity() * b->angularKept);
    rigid->setHitFraction(1);
    const int state = rigid->getActivationState();
    if (state == WANTS_DEACTIVATION || state == ISLAND_SLEEPING) rigid->setActivationState(ISLAND_SLEEPING);
    // The predicted pose lands in the interpolation transform, which the
    // move below sets again: only a body that stays put keeps it.
    if (!rigid->isActive()) PredictPose(*rigid, dt, rigid->getInterpolationWorldTransform());
    if (rigid->isActive()) {
      const btVector3 none(0, 0, 0);
      const btVector3 push = rigid->getTotalForce() * rigid->getInvMass() * dt;
      // No torque turns a body by zeros, which leave its spin as it is.
      btVector3 turn(0, 0, 0);
      if (!rigid->getTotalTorque().isZero()) {
        FreshenInertia(*b);
        turn = rigid->getTotalTorque() * rigid->getInvInertiaTensorWorld() * dt;
      }
      if (rigid->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
        turn += rigid->computeGyroscopicImpulseImplicit_Body(dt);
      rigid->setLinearVelocity((rigid->getLinearVelocity() + none) + push);
      rigid->setAngularVelocity((rigid->getAngularVelocity() + none) + turn);
      btTransform moved;
      rigid->setHitFraction(1);
      PredictPose(*rigid, dt, moved);
      // Bullet's proceedToTransform, but for the inertia in world axes,
      // which is worked out only when some torque needs it.
      rigid->setInterpolationWorldTransform(moved);
      rigid->setInterpolationLinearVelocity(rigid->getLinearVelocity());
      rigid->setInterpolationAngularVelocity(rigid->getAngularVelocity());
      rigid->setWorldTransform(moved);
      b->inertiaStale = true;
    } else {
      rigid->setHitFraction(1);
    }
    rigid->updateDeactivation(dt);
    if (rigid->wantsSleeping()) {
      if (rigid->getActivationState() == ACTIVE_TAG) rigid->setActivationState(WANTS_DEACTIVATION);
      if (rigid->getActivationState() == ISLAND_SLEEPING) {
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->setLinearVelocity(btVector3(0, 0, 0));
      }
    } else if (rigid->getActivationState() != DISABLE_DEACTIVATION) {
      rigid->setActivationState(ACTIVE_TAG);
    }
    rigid->clearForces();
  }
}

void World::PhysicsStep(float dt) {
  Sync();
  const btVector3 g = ToBt(Physics::gravity());
  const bool gravityChanged = g != world_->getGravity();
  if (gravityChanged) world_->setGravity(g);
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Body& b = *bodies_[i];
    if (!b.rigidbody) continue;
    Rigidbody& rb = *b.rigidbody;
    auto* rigid = btRigidBody::upcast(b.bt.get());
    if (gravityChanged) ApplyRigidSettings(b, dt);
    if (b.kind != Body::Kind::Dynamic) {
      rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vec3(0);
      continue;
    }
    const bool pushed = rb.force_ != Vec3(0) || rb.torque_ != Vec3(0) || rb.impulse_ != Vec3(0) ||
                        rb.angularImpulse_ != Vec3(0);
    if (!pushed) continue;
    rigid->activate(true);
    rigid->applyCentralForce(ToBt(rb.force_));
    rigid->applyTorque(ToBt(rb.torque_));
    rigid->applyCentralImpulse(ToBt(rb.impulse_));
    // No impulse adds zeros to the spin, which change nothing but a -0.
    const btVector3& w = rigid->getAngularVelocity();
    const auto negativeZero = [](btScalar x) { return x == 0 && std::signbit(x); };
    if (rb.angularImpulse_ != Vec3(0) || negativeZero(w.x()) || negativeZero(w.y()) || negativeZero(w.z())) {
      FreshenInertia(b);
      rigid->applyTorqueImpulse(ToBt(rb.angularImpulse_));
    }
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vec3(0);
  }
  StepFree(dt);
  world_->stepSimulation(dt, 0);
  WriteBack();
  syncedEpoch_ = Transform::poseEpoch();
  FindTriggerPairs();
}

void World::Forget(const ColliderEntry& e) {
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == e.serial || p.b == e.serial; });
}

void World::BeginContacts() {
  touching_.clear();
  contactsFound_ = true;
}

void World::TouchTriggers(const Body& a, const Body& b) {
  if (LayersIgnored(a.object->layer(), b.object->layer())) return;
  // Triggers stand alone, so at most one side is a body of several colliders.
  const btTransform& pa = a.bt->getWorldTransform();
  const btTransform& pb = b.bt->getWorldTransform();
  auto solid = [](const Body& body, const btTransform& pose, size_t i) {
    return SolidOf(*body.colliders[i],
                   body.compound ? pose * body.compound->getChildTransform(static_cast<int>(i)) : pose);
  };
  for (size_t i = 0; i < a.colliders.size(); ++i) {
    const Solid sa = solid(a, pa, i);
    for (size_t j = 0; j < b.colliders.size(); ++j) {
      if (!Overlap(sa, solid(b, pb, j))) continue;
      ColliderEntry* ea = a.colliders[i];
      ColliderEntry* eb = b.colliders[j];
      if (ea->serial > eb->serial) std::swap(ea, eb);
      touching_.push_back({ea->serial, eb->serial, ea, eb});
    }
  }
}

void World::FindTriggerPairs() {
  if (!contactsFound_) {
    // A step of no length looks for nothing: what touched still does.
    touching_.clear();
    for (const Pair& p : pairs_)
      if (!LayersIgnored(p.ea->collider->gameObject().layer(), p.eb->collider->gameObject().layer()))
        touching_.push_back(p);
  }
  contactsFound_ = false;
  std::sort(touching_.begin(), touching_.end());
  touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());

  struct Report {
    Handle<Collider> self, other;
    bool enter;
  };
  std::vector<Report> reports;
  auto report = [&](const Pair& p, bool enter) {
    reports.push_back({Handle<Collider>(p.ea->collider), Handle<Collider>(p.eb->collider), enter});
  };
  size_t i = 0, j = 0;
  while (i < touching_.size() || j < pairs_.size()) {
    if (j == pairs_.size() || (i < touching_.size() && touching_[i] < pairs_[j])) {
      report(touching_[i++], true);
    } else if (i == touching_.size() || pairs_[j] < touching_[i]) {
      report(pairs_[j++], false);
    } else {
      ++i;
      ++j;
    }
  }
  pairs_.swap(touching_);
  if (reports.empty()) return;

  // Listeners may switch colliders off or destroy objects: each report
  // checks that both colliders are still there.
  auto tell = [](Collider& self, Collider& other, bool enter) {
    for (const auto& owned : self.gameObject().components()) {
      Component* c = owned.get();
      auto* listener = dynamic_cast<TriggerListener*>(c);
      if (!listener || !c->isActiveAndEnabled()) continue;
      Guarded(*c, enter ? "OnTriggerEnter" : "OnTriggerExit", [&] {
        if (enter) listener->OnTriggerEnter(other);
        else listener->OnTriggerExit(other);
      });
    }
  };
  for (const Report& r : reports) {
    if (Collider* a = r.self.get(); a && r.other) tell(*a, *r.other.get(), r.enter);
    if (Collider* b = r.other.get(); b && r.self) tell(*b, *r.self.get(), r.enter);
  }
}

}  // namespace platform::physics_detail
