#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/settings.h"

namespace platform::physics_detail {
namespace {

// Pairs worth Bullet's time: something that moves by itself, or a trigger;
// never two colliders of one object, nor layers set apart, nor a body that
// has no collider to touch with.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (a->object == b->object || a->colliders.empty() || b->colliders.empty()) return false;
    const bool moves = a->kind == Body::Kind::Dynamic || b->kind == Body::Kind::Dynamic;
    if (!moves && !a->trigger && !b->trigger) return false;
    return !LayersIgnored(a->object->layer(), b->object->layer());
  }
};

// Lone colliders are static to Bullet and only Sync moves them, updating
// their boxes as it does: the step's pass over the boxes of awake objects
// (lone triggers stay awake) need not work them out again. A body without
// colliders (falling debris) meets nothing, so its box is never looked at.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
  World& owner;
  DynamicsWorld(World& w, btCollisionDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), owner(w) {}
  // Bodies that collide take their contacts in the order Bullet's own search
  // finds the pairs; pairs of triggers are reported in an order of their own.
  void computeOverlappingPairs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) {
        btDiscreteDynamicsWorld::computeOverlappingPairs();
        return;
      }
    }
    owner.FindPairs();
  }
  // Islands and the solver have nothing to work on in a world that holds
  // nothing that moves by itself: no body, no constraint.
  void calculateSimulationIslands() override {
    if (Busy()) btDiscreteDynamicsWorld::calculateSimulationIslands();
  }
  void solveConstraints(btContactSolverInfo& info) override {
    if (Busy()) btDiscreteDynamicsWorld::solveConstraints(info);
  }
  bool Busy() const { return m_nonStaticRigidBodies.size() > 0 || m_constraints.size() > 0; }
  void performDiscreteCollisionDetection() override {
    owner.BeginContacts();
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  }
  void updateAabbs() override {
    if (m_nonStaticRigidBodies.size() == 0) return;  // nothing here moves by itself
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (o->isActive() && !o->isStaticObject() && !BodyOf(o)->colliders.empty()) updateSingleAabb(o);
    }
  }
};

// Trigger pairs are told apart from pairs that collide before Bullet makes
// contacts for them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const Body& a = *BodyOf(o0);
  const Body& b = *BodyOf(o1);
  if (!a.trigger && !b.trigger) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  } else if (dispatcher.needsCollision(o0, o1)) {
    a.world->TouchTriggers(a, b);
  }
}

// Per-step damping that matches "1 / (1 + drag x dt)" per step.
btScalar Damping(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

World::World(Engine& engine) : engine_(engine) {
  // Bullet's pools are made whole at once (thousands of manifolds); a scene
  // has a few dozen pairs, and Bullet allocates beyond a pool when it runs out.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  broadphase_->m_deferedcollide = true;
  // Boxes that move are kept larger ahead of their motion (by 1.5 of their
  // half size), so that a collider scrolling along with the world is taken
  // out of the tree and put back only every few steps; the price is a few
  // more pairs for the narrow phase, which decides the overlaps.
  broadphase_->m_prediction = 1.5f;
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // Lone colliders are moved by Sync only when their transforms move.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBt(Physics::gravity()));
}

World::~World() {
  // Every component has switched off by now (services die after objects);
  // this only guards against a world dropped early.
  while (!bodies_.empty()) {
    Body& b = *bodies_.back();
    for (ColliderEntry* e : b.colliders) {
      e->collider->entry_ = nullptr;
      delete e;
    }
    b.colliders.clear();
    if (b.rigidbody) b.rigidbody->body_ = nullptr;
    DeleteBody(b);
  }
}

World* World::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindService<World>() : nullptr;
}

// ---------------------------------------------------------------- bodies

Body& World::NewBody(GameObject& object) {
  auto* b = new Body;
  b->world = this;
  b->object = &object;
  b->index = bodies_.size();
  bodies_.push_back(b);
  return *b;
}

void World::DeleteBody(Body& body) {
  RemoveFromBullet(body);
  const size_t i = body.index;
  bodies_[i] = bodies_.back();
  bodies_[i]->index = i;
  bodies_.pop_back();
  delete &body;
}

void World::RemoveFromBullet(Body& body) {
  if (!body.bt || !body.bt->getBroadphaseHandle()) return;
  if (auto* rigid = btRigidBody::upcast(body.bt.get())) {
    world_->removeRigidBody(rigid);
  } else {
    world_->removeCollisionObject(body.bt.get());
  }
}

std::unique_ptr<btCollisionShape> World::MakeShape(const Collider& c, const Vec3& scale) const {
  std::unique_ptr<btConvexInternalShape> shape;
  switch (c.shape()) {
    case ColliderShape::Box:
      shape = std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(c.size_), Vec3(kMinScale)) * 0.5f));
      break;
    case ColliderShape::Sphere:
      shape = std::make_unique<btSphereShape>(std::max(c.radius_, kMinScale));
      break;
    case ColliderShape::Capsule: {
      const float r = std::max(c.radius_, kMinScale);
      const float cylinder = std::max(c.height_ - 2 * r, 0.0f);
      const int axis = std::clamp(c.direction_, 0, 2);
      if (axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      } else if (axis == 2) {
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      } else {
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
      }
      break;
    }
  }
  shape->setLocalScaling(Scaling(c.shape(), c.direction_, scale));
  return shape;
}

void World::PlaceLone(Body& body) {
  const Collider& c = *body.colliders.front()->collider;
  body.offset = body.rot * (c.center() * body.scale);
  const btTransform turned(ToBt(body.rot), btVector3(0, 0, 0));
  btVector3 lo;
  body.bt->getCollisionShape()->getAabb(turned, lo, body.extent);
  body.bt->setWorldTransform(btTransform(turned.getBasis(), ToBt(body.pos + body.offset)));
}

void World::SlideLone(Body& body) {
  btTransform pose = body.bt->getWorldTransform();
  pose.setOrigin(ToBt(body.pos + body.offset));
  body.bt->setWorldTransform(pose);
}

void World::AddLone(ColliderEntry& e) {
  Collider& c = *e.collider;
  Body& b = NewBody(c.gameObject());
  const Transform& t = c.transform();
  b.pos = t.position();
  b.rot = t.rotation();
  b.scale = t.lossyScale();
  b.trigger = c.isTrigger();
  b.colliders.push_back(&e);
  e.body = &b;
  e.shape = MakeShape(c, b.scale);
  b.bt = std::make_unique<btCollisionObject>();
  b.bt->setUserPointer(&b);
  b.bt->setCollisionShape(e.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.bt->setCollisionFlags(flags);
  // Triggers stay awake so that their overlaps with still colliders are
  // checked every step; other lone colliders sleep and are moved by Sync.
  b.bt->forceActivationState(b.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  Measure(b);
  PlaceLone(b);
  world_->addCollisionObject(b.bt.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void World::BuildRigid(Body& body) {
  // The compound is rebuilt whole: it changes only when colliders switch on
  // or off, or the scale changes.
  RemoveFromBullet(body);
  Rigidbody& rb = *body.rigidbody;
  body.kind = rb.isKinematic() ? Body::Kind::Kinematic : Body::Kind::Dynamic;
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
  for (ColliderEntry* e : body.colliders) {
    e->shape = MakeShape(*e->collider, body.scale);
    const Vec3 offset = e->collider->center() * body.scale;
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), e->shape.get());
  }
  const btScalar mass = body.kind == Body::Kind::Dynamic ? std::max(rb.mass(), 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    if (body.colliders.empty()) {
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5
    } else {
      compound->calculateLocalInertia(mass, inertia);
    }
  }
  const btTransform pose(ToBt(body.rot), ToBt(body.pos));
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
  body.compound = std::move(compound);
  Measure(body);
  auto* rigid = btRigidBody::upcast(body.bt.get());
  int flags = rigid->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_STATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body.kind == Body::Kind::Kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    auto motion = std::make_unique<KinematicState>();
    motion->pose = pose;
    rigid->setMotionState(motion.get());
    body.motion = std::move(motion);
    rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid->setMotionState(nullptr);
    body.motion.reset();
    rigid->forceActivationState(ACTIVE_TAG);
  }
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
  ApplyRigidSettings(body, engine_.fixedDeltaTime());
}

void World::ApplyRigidSettings(Body& body, float dt) {
  auto* rigid = btRigidBody::upcast(body.bt.get());
  body.dampedStep = -1;
  const Rigidbody& rb = *body.rigidbody;
  rigid->setDamping(Damping(rb.drag(), dt), Damping(rb.angularDrag(), dt));
  rigid->setGravity(body.kind == Body::Kind::Dynamic && rb.useGravity() ? world_->getGravity()
                                                                          : btVector3(0, 0, 0));
  const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  rigid->setFlags(rb.gyroscopic() ? rigid->getFlags() | gyro : rigid->getFlags() & ~gyro);
}

void World::FindPairs() {
  if (!SearchPairs(*broadphase_, dispatcher_.get(), bodies_, askers_))
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
}

btRigidBody* World::RigidOf(const Rigidbody& rb) const {
  return rb.body_ ? btRigidBody::upcast(rb.body_->bt.get()) : nullptr;
}

// ---------------------------------------------------------------- colliders

void World::Add(Collider& c) {
  if (c.entry_) return;
  auto* e = new ColliderEntry;
  e->world = this;
  e->collider = &c;
  e->serial = nextSerial_++;
  c.entry_ = e;
  Rigidbody* rb = c.isTrigger() ? nullptr : c.GetComponent<Rigidbody>();
  if (rb && rb->body_) {
    Body& b = *rb->body_;
    e->body = &b;
    b.colliders.push_back(e);
    BuildRigid(b);
  } else {
    AddLone(*e);
  }
}

void World::Remove(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Forget(*e);
  c.entry_ = nullptr;
  Body& b = *e->body;
  std::erase(b.colliders, e);
  if (b.rigidbody) {
    BuildRigid(b);  // before the shape goes: Bullet still points at it
  } else {
    DeleteBody(b);
  }
  delete e;
}

void World::Reshape(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Body& b = *e->body;
  if (b.rigidbody || c.isTrigger() != b.trigger) {
    // Moving between a body and standing alone: switch off and on again.
    Remove(c);
    Add(c);
    return;
  }
  auto shape = MakeShape(c, b.scale);
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b.bt->getBroadphaseHandle(), dispatcher_.get());
  b.bt->setCollisionShape(shape.get());
  e->shape = std::move(shape);
  Measure(b);
  PlaceLone(b);
  world_->updateSingleAabb(b.bt.get());
}

// ---------------------------------------------------------------- rigid bodies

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
    Forget(*e);
    Body& lone = *e->body;
    lone.colliders.clear();
    DeleteBody(lone);
    e->shape.reset();
    e->body = &b;
    b.colliders.push_back(e);
  }
  BuildRigid(b);
  auto* rigid = btRigidBody::upcast(b.bt.get());
  rigid->setLinearVelocity(ToBt(rb.velocity_));
  rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
}

void World::Remove(Rigidbody& rb) {
  Body* b = rb.body_;
  if (!b) return;
  if (auto* rigid = btRigidBody::upcast(b->bt.get())) {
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
  if (kind != b->kind || rigid->getMass() != (kind == Body::Kind::Dynamic ? std::max(rb.mass(), 1e-4f) : 0)) {
    const btVector3 v = rigid->getLinearVelocity(), w = rigid->getAngularVelocity();
    BuildRigid(*b);
    if (b->kind == Body::Kind::Dynamic) {
      rigid->setLinearVelocity(v);
      rigid->setAngularVelocity(w);
    }
    return;
  }
  ApplyRigidSettings(*b, engine_.fixedDeltaTime());
}

void World::ApplyVelocity(Rigidbody& rb) {
  if (auto* rigid = RigidOf(rb)) {
    rigid->setLinearVelocity(ToBt(rb.velocity_));
    rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
    rigid->activate(true);
  }
}

}  // namespace platform::physics_detail
