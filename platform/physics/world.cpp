#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_memory.h"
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


}  // namespace

World::World(Engine& engine) : engine_(engine) {
  RouteBulletAllocations();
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


void World::FindPairs() {
  if (!SearchPairs(*broadphase_, dispatcher_.get(), bodies_, askers_))
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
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

}  // namespace platform::physics_detail
