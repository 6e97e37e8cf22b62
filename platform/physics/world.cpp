#include "platform/physics/world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/physics/settings.h"
#include "platform/physics/trigger_listener.h"

namespace platform::physics_detail {
namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Degenerate scales would collapse a shape and break Bullet's rescaling.
constexpr float kMinScale = 1e-4f;
Vec3 ShapeScale(const Vec3& s) {
  return {std::max(std::abs(s.x), kMinScale), std::max(std::abs(s.y), kMinScale),
          std::max(std::abs(s.z), kMinScale)};
}

// Bullet's local scaling for a collider's shape under an object's scale: a
// sphere takes the largest axis, a capsule's radius the largest across it.
btVector3 Scaling(ColliderShape shape, int direction, const Vec3& scale) {
  const Vec3 s = ShapeScale(scale);
  if (shape == ColliderShape::Sphere) {
    const float m = std::max({s.x, s.y, s.z});
    return {m, m, m};
  }
  if (shape == ColliderShape::Capsule) {
    const int axis = std::clamp(direction, 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != axis) across = std::max(across, s[i]);
    btVector3 k(across, across, across);
    k[axis] = s[axis];
    return k;
  }
  return ToBt(s);
}

Body* BodyOf(const btCollisionObject* o) { return static_cast<Body*>(o->getUserPointer()); }

// Pairs worth Bullet's time: something that moves by itself, or a trigger;
// never two colliders of one object, nor layers set apart.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (a->object == b->object) return false;
    const bool moves = a->kind == Body::Kind::Dynamic || b->kind == Body::Kind::Dynamic;
    if (!moves && !a->trigger && !b->trigger) return false;
    return !LayersIgnored(a->object->layer(), b->object->layer());
  }
};

// A kinematic body's pose as its transform gave it at the last sync.
struct KinematicState final : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = pose; }
  void setWorldTransform(const btTransform&) override {}
};

bool Accepts(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
  const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return Layers::Contains(mask, b->object->layer()) && (triggers || !b->trigger);
}

ColliderEntry* EntryOf(const btCollisionWorld::LocalRayResult& r) {
  const Body* b = BodyOf(r.m_collisionObject);
  if (!b->compound) return b->colliders.front();
  const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
  return b->colliders[static_cast<size_t>(child) < b->colliders.size() ? child : 0];
}

Vec3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
  const btVector3 n =
      inWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  const btScalar len = n.length();
  return len > 0 ? FromBt(n / len) : Vec3(0, 0, 0);
}

struct AllHits final : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  bool triggers;
  std::vector<RaycastHit>* out;
  std::vector<float>* fractions;
  AllHits(LayerMask m, bool t, std::vector<RaycastHit>* o, std::vector<float>* f)
      : mask(m), triggers(t), out(o), fractions(f) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    m_collisionObject = r.m_collisionObject;
    RaycastHit& h = out->emplace_back();
    h.collider = EntryOf(r)->collider;
    h.normal = WorldNormal(r, inWorld);
    fractions->push_back(r.m_hitFraction);
    return m_closestHitFraction;
  }
};

struct NearestHit final : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  bool triggers;
  ColliderEntry* entry = nullptr;
  Vec3 normal{0, 0, 0};
  NearestHit(LayerMask m, bool t) : mask(m), triggers(t) {
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    entry = EntryOf(r);
    normal = WorldNormal(r, inWorld);
    return r.m_hitFraction;
  }
};

// Per-step damping that matches "1 / (1 + drag x dt)" per step.
btScalar Damping(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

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

}  // namespace

World::World(Engine& engine) : engine_(engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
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
  const Vec3 offset = body.rot * (c.center() * body.scale);
  body.bt->setWorldTransform(btTransform(ToBt(body.rot), ToBt(body.pos + offset)));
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
  }
  body.compound = std::move(compound);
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
  world_->addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  ApplyRigidSettings(body, engine_.fixedDeltaTime());
}

void World::ApplyRigidSettings(Body& body, float dt) {
  auto* rigid = btRigidBody::upcast(body.bt.get());
  const Rigidbody& rb = *body.rigidbody;
  rigid->setDamping(Damping(rb.drag(), dt), Damping(rb.angularDrag(), dt));
  rigid->setGravity(body.kind == Body::Kind::Dynamic && rb.useGravity() ? world_->getGravity()
                                                                          : btVector3(0, 0, 0));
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

// ---------------------------------------------------------------- poses

void World::Sync() {
  if (Transform::poseEpoch() == syncedEpoch_) return;
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
  syncedEpoch_ = Transform::poseEpoch();
}

void World::SyncBody(Body& b) {
  const Transform& t = b.object->transform();
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  const Vec3 scale = t.lossyScale();
  const bool scaled = scale != b.scale;
  if (!scaled && pos == b.pos && rot == b.rot) return;
  b.pos = pos;
  b.rot = rot;
  b.scale = scale;
  if (b.kind == Body::Kind::Lone) {
    if (scaled) {
      // Rescaling keeps the shape (and Bullet's cached pairs) in place.
      ColliderEntry& e = *b.colliders.front();
      e.shape->setLocalScaling(Scaling(e.collider->shape(), e.collider->direction_, scale));
    }
    PlaceLone(b);
    world_->updateSingleAabb(b.bt.get());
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
    // A dynamic body whose transform was set: a teleport.
    rigid->setWorldTransform(pose);
    rigid->setInterpolationWorldTransform(pose);
    rigid->activate(true);
  }
  world_->updateSingleAabb(rigid);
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
  }
}

// ---------------------------------------------------------------- step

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
    rigid->applyTorqueImpulse(ToBt(rb.angularImpulse_));
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vec3(0);
  }
  world_->stepSimulation(dt, 0);
  WriteBack();
  syncedEpoch_ = Transform::poseEpoch();
  FindTriggerPairs();
}

void World::Forget(const ColliderEntry& e) {
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == e.serial || p.b == e.serial; });
}

void World::FindTriggerPairs() {
  scratch_.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const Body* a = BodyOf(m->getBody0());
    const Body* b = BodyOf(m->getBody1());
    if (!a->trigger && !b->trigger) continue;
    if (LayersIgnored(a->object->layer(), b->object->layer())) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (!(pt.getDistance() < 0)) continue;
      auto pick = [](const Body* body, int child) {
        if (!body->compound) return body->colliders.front();
        return body->colliders[child >= 0 && static_cast<size_t>(child) < body->colliders.size() ? child : 0];
      };
      if ((a->compound && a->colliders.empty()) || (b->compound && b->colliders.empty())) continue;
      ColliderEntry* ea = pick(a, pt.m_index0);
      ColliderEntry* eb = pick(b, pt.m_index1);
      if (ea->serial > eb->serial) std::swap(ea, eb);
      scratch_.push_back({ea->serial, eb->serial, ea, eb});
    }
  }
  std::sort(scratch_.begin(), scratch_.end());
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());

  struct Report {
    Handle<Collider> self, other;
    bool enter;
  };
  std::vector<Report> reports;
  auto report = [&](const Pair& p, bool enter) {
    reports.push_back({Handle<Collider>(p.ea->collider), Handle<Collider>(p.eb->collider), enter});
  };
  size_t i = 0, j = 0;
  while (i < scratch_.size() || j < pairs_.size()) {
    if (j == pairs_.size() || (i < scratch_.size() && scratch_[i] < pairs_[j])) {
      report(scratch_[i++], true);
    } else if (i == scratch_.size() || pairs_[j] < scratch_[i]) {
      report(pairs_[j++], false);
    } else {
      ++i;
      ++j;
    }
  }
  pairs_.swap(scratch_);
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

// ---------------------------------------------------------------- queries

bool World::Clip(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& t0,
                 float& length) const {
  if (bodies_.empty() || !(maxDistance > 0)) return false;
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  float near = 0, far = maxDistance;
  for (int k = 0; k < 3; ++k) {
    const float o = ray.origin[k], d = ray.direction[k];
    const float a = lo[k] - 0.01f, b = hi[k] + 0.01f;
    if (std::abs(d) < 1e-12f) {
      if (o < a || o > b) return false;
      continue;
    }
    float ta = (a - o) / d, tb = (b - o) / d;
    if (ta > tb) std::swap(ta, tb);
    near = std::max(near, ta);
    far = std::min(far, tb);
    if (near > far) return false;
  }
  t0 = near;
  length = far - near;
  from = ToBt(ray.origin + ray.direction * near);
  to = ToBt(ray.origin + ray.direction * far);
  return length > 0;
}

bool World::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool triggers) {
  Sync();
  btVector3 from, to;
  float t0, length;
  if (!Clip(ray, maxDistance, from, to, t0, length)) return false;
  NearestHit cb(mask, triggers);
  world_->rayTest(from, to, cb);
  if (!cb.entry) return false;
  hit.collider = cb.entry->collider;
  hit.distance = t0 + cb.m_closestHitFraction * length;
  hit.point = ray.origin + ray.direction * hit.distance;
  hit.normal = cb.normal;
  return true;
}

size_t World::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask,
                         bool triggers) {
  hits.clear();
  Sync();
  btVector3 from, to;
  float t0, length;
  if (!Clip(ray, maxDistance, from, to, t0, length)) return 0;
  thread_local std::vector<float> fractions;
  fractions.clear();
  AllHits cb(mask, triggers, &hits, &fractions);
  world_->rayTest(from, to, cb);
  for (size_t i = 0; i < hits.size(); ++i) {
    hits[i].distance = t0 + fractions[i] * length;
    hits[i].point = ray.origin + ray.direction * hits[i].distance;
  }
  return hits.size();
}

}  // namespace platform::physics_detail
