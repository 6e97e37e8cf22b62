// The world's rigid bodies: their compound shapes, mass and Bullet flags,
// and the settings a Rigidbody carries (damping, gravity, the gyroscopic
// term).

#include <algorithm>
#include <cmath>

#include "platform/math/functions.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/world.h"

namespace platform::physics_detail {
namespace {

// Per-step damping that matches "1 / (1 + drag x dt)" per step.
btScalar Damping(float drag, float dt) {
  // The negated tests turn away NaN as well as zero and negatives, and keep 1 / dt below finite
  // for a step of no length.
  if (!(drag > 0) || !(dt > 0)) return 0;
  // Bullet keeps pow(1 - damping, dt) of the velocity per step, so the wanted share is raised to 1
  // / dt to cancel that power. Drag 1 at dt 0.02: 1 / 1.02 = 0.9804 per step, to the 50th power
  // 0.3715, so the damping is 0.6285, and 0.3715 to the power 0.02 is 0.9804 again.
  const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - Pow(perStep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

// ---------------------------------------------------------------- rigid bodies

void World::BuildRigid(Body& body) {
  // The compound is rebuilt whole: it changes only when colliders switch on
  // or off, or the scale changes.
  RemoveFromBullet(body);
  Rigidbody& rb = *body.rigidbody;
  body.kind = rb.isKinematic() ? Body::Kind::Kinematic : Body::Kind::Dynamic;
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
  // Children go in by collider order: Measure, the ray queries and TouchTriggers look up a
  // collider's place by its index.
  for (ColliderEntry* e : body.colliders) {
    e->shape = MakeShape(*e->collider, body.scale);
    const Vec3 offset = e->collider->center() * body.scale;
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), e->shape.get());
  }
  // Bullet takes mass 0 for immovable, so a dynamic body gets at least 1e-4.
  const btScalar mass = body.kind == Body::Kind::Dynamic ? std::max(rb.mass(), 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    // An empty compound has no extent to take inertia from. The stand-alone value is 2/5 m r^2 =
    // 0.4 x 0.25 x m = 0.1 m.
    if (body.colliders.empty()) {
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5
    } else {
      compound->calculateLocalInertia(mass, inertia);
    }
  }
  const btTransform pose(ToBt(body.rot), ToBt(body.pos));
  // The Bullet object is made once and then reused, so SyncBody and Reconfigure may hold its
  // pointer across a rebuild.
  if (!body.bt) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = pose;
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setUserPointer(&body);
    body.bt = std::move(rigid);
  } else {
    auto* rigid = btRigidBody::upcast(body.bt.get());
    rigid->setCollisionShape(compound.get());
    rigid->setMassProps(mass, inertia);
    rigid->updateInertiaTensor();
    body.inertiaStale = false;
  }
  // This frees the former compound, so the Bullet object must have the new one by now. Measure
  // comes after, as it reads the child offsets from body.compound.
  body.compound = std::move(compound);
  Measure(body);
  auto* rigid = btRigidBody::upcast(body.bt.get());
  // Setting mass 0 makes Bullet flag the body static, and a change of kind leaves the old flag
  // behind: both go before the kind's own flag is set.
  int flags = rigid->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_STATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.kind == Body::Kind::Kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    auto motion = std::make_unique<KinematicState>();
    // Filled in first, because setMotionState reads the pose from it at once.
    motion->pose = pose;
    rigid->setMotionState(motion.get());
    body.motion = std::move(motion);
    rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Detached before the reset below frees the state, or Bullet would keep a dangling pointer.
    rigid->setMotionState(nullptr);
    body.motion.reset();
    rigid->forceActivationState(ACTIVE_TAG);
  }
  // Flags and pose must stand before InsertRigid: addRigidBody sorts the body by its flags and
  // takes its bounds from its pose.
  rigid->setCollisionFlags(flags);
  rigid->setWorldTransform(pose);
  rigid->setInterpolationWorldTransform(pose);
  InsertRigid(body);
}

void World::InsertRigid(Body& body) {
  auto* rigid = btRigidBody::upcast(body.bt.get());
  // A falling body without colliders meets nothing: it is stepped on its own
  // (StepFree), outside Bullet's world and its pair and island searches.
  if (!Free(body)) world_->addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Comes after addRigidBody, which gives a dynamic body the world's gravity and would undo a
  // useGravity that is off.
  ApplyRigidSettings(body, engine_.fixedDeltaTime());
}

void World::ApplyRigidSettings(Body& body, float dt) {
  auto* rigid = btRigidBody::upcast(body.bt.get());
  // Makes StepFree work out its kept shares again from the new damping.
  body.dampedStep = -1;
  const Rigidbody& rb = *body.rigidbody;
  rigid->setDamping(Damping(rb.drag(), dt), Damping(rb.angularDrag(), dt));
  rigid->setGravity(body.kind == Body::Kind::Dynamic && rb.useGravity() ? world_->getGravity()
                                                                          : btVector3(0, 0, 0));
  const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  rigid->setFlags(rb.gyroscopic() ? rigid->getFlags() | gyro : rigid->getFlags() & ~gyro);
}
btRigidBody* World::RigidOf(const Rigidbody& rb) const {
  return rb.body_ ? btRigidBody::upcast(rb.body_->bt.get()) : nullptr;
}

void World::Add(Rigidbody& rb) {
  if (rb.body_) return;
  GameObject& o = rb.gameObject();
  Body& b = NewBody(o);
  b.rigidbody = &rb;
  rb.body_ = &b;
  const Transform& t = o.transform();
  b.pos = t.position();
  b.rot = t.rotation();
  b.scale = t.lossyScale();
  // Lone non-trigger colliders of the object join the body.
  for (Collider* c : o.GetComponents<Collider>()) {
    ColliderEntry* e = c->entry_;
    if (!e || c->isTrigger() || e->body->rigidbody) continue;
    // Drops the reported overlaps without an exit; one that still holds is reported as an enter
    // again.
    Forget(*e);
    Body& lone = *e->body;
    lone.colliders.clear();
    // The lone Bullet object goes before the shape it uses is freed.
    DeleteBody(lone);
    e->shape.reset();
    e->body = &b;
    b.colliders.push_back(e);
  }
  BuildRigid(b);
  auto* rigid = btRigidBody::upcast(b.bt.get());
  // BuildRigid sets no velocity, so the one the component holds is handed over here.
  rigid->setLinearVelocity(ToBt(rb.velocity_));
  rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
}

void World::Remove(Rigidbody& rb) {
  Body* b = rb.body_;
  if (!b) return;
  if (auto* rigid = btRigidBody::upcast(b->bt.get())) {
    // Saved on the component, so that a later Add resumes with them.
    rb.velocity_ = FromBt(rigid->getLinearVelocity());
    rb.angularVelocity_ = FromBt(rigid->getAngularVelocity());
  }
  rb.body_ = nullptr;
  std::vector<ColliderEntry*> colliders = std::move(b->colliders);
  for (ColliderEntry* e : colliders) Forget(*e);
  RemoveFromBullet(*b);
  // The compound's children still point at the shapes until it goes.
  b->compound.reset();
  b->rigidbody = nullptr;
  DeleteBody(*b);
  for (ColliderEntry* e : colliders) {
    e->shape.reset();
    AddLone(*e);
  }
}

void World::Reconfigure(Rigidbody& rb) {
  Body* b = rb.body_;
  if (!b) return;
  const Body::Kind kind = rb.isKinematic() ? Body::Kind::Kinematic : Body::Kind::Dynamic;
  auto* rigid = btRigidBody::upcast(b->bt.get());
  // The same floor as in BuildRigid, so a mass of 0 is compared as 1e-4.
  if (kind != b->kind || rigid->getMass() != (kind == Body::Kind::Dynamic ? std::max(rb.mass(), 1e-4f) : 0)) {
    const btVector3 v = rigid->getLinearVelocity(), w = rigid->getAngularVelocity();
    BuildRigid(*b);
    if (b->kind == Body::Kind::Dynamic) {
      rigid->setLinearVelocity(v);
      rigid->setAngularVelocity(w);
    }
    // BuildRigid has already applied the settings, through InsertRigid.
    return;
  }
  ApplyRigidSettings(*b, engine_.fixedDeltaTime());
}

void World::ApplyVelocity(Rigidbody& rb) {
  // Without a body nothing is done: Add hands the stored velocity over later.
  if (auto* rigid = RigidOf(rb)) {
    rigid->setLinearVelocity(ToBt(rb.velocity_));
    rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
    // A sleeping body would not be moved by its new velocity.
    rigid->activate(true);
  }
}

}  // namespace platform::physics_detail
