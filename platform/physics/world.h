#pragma once
// The physics world of one engine, on Bullet. Internal to platform/physics:
// the components and queries reach it; nothing else includes this header.
//
// Each collider that is on belongs to one Bullet object (a Body): alone, or
// as a child of its object's rigid body. Lone bodies are static to Bullet
// and follow their transforms; whenever some transform has changed
// (Transform::poseEpoch), before each query and each step, the world compares
// the pose of every body whose transform was computed anew with it, and moves
// only those that differ. Queries meet the bodies' poses directly, each first
// as a ball of its reach; Bullet's tree serves the step's pair search only.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace platform::physics_detail {

struct Body;
class World;

struct ColliderEntry {
  World* world = nullptr;
  Collider* collider = nullptr;
  Body* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  uint64_t serial = 0;  // order of switching on, for a fixed order of reports
  double reach = 0;  // the radius about the shape's origin that surely holds the shape
};

struct Body {
  enum class Kind : uint8_t { Lone, Dynamic, Kinematic };
  Kind kind = Kind::Lone;
  World* world = nullptr;
  GameObject* object = nullptr;
  Rigidbody* rigidbody = nullptr;
  bool trigger = false;  // a lone trigger collider
  std::unique_ptr<btCollisionObject> bt;  // a btRigidBody unless lone
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btMotionState> motion;
  std::vector<ColliderEntry*> colliders;  // a body's, by compound child index
  Vec3 pos{0, 0, 0};
  Quat rot = Identity();
  Vec3 scale{1, 1, 1};
  // A lone collider's: its centre's offset from the object, and the half
  // size of its box, both for the rotation and scale above.
  Vec3 offset{0, 0, 0};
  btVector3 extent{0, 0, 0};
  uint64_t seen = 0;  // the transform's world version last compared
  double reach = -1;  // about the body's origin, of all its colliders; -1 for none
  size_t index = 0;  // in World::bodies_
  // A free body's velocities kept per step of dampedStep, as Bullet's damping
  // works them out.
  float dampedStep = -1;
  btScalar linearKept = 1, angularKept = 1;
  // A free body's inertia in world axes, as Bullet keeps it, is behind its
  // last move (see FreshenInertia).
  bool inertiaStale = false;
};

// Brings a free body's inertia in world axes up to its pose, as Bullet's
// move would have left it: before anything reads it or the pose changes.
inline void FreshenInertia(Body& b) {
  if (!b.inertiaStale) return;
  btRigidBody::upcast(b.bt.get())->updateInertiaTensor();
  b.inertiaStale = false;
}

// Takes the reach of the body's shapes anew, after one was made or rescaled.
void Measure(Body& b);

// A dynamic body without colliders: it meets nothing, so it is stepped alone.
inline bool Free(const Body& b) { return b.kind == Body::Kind::Dynamic && b.colliders.empty(); }

// Bullet's broadphase pass (btDbvtBroadphase::collide) with a smaller search
// for new pairs, when a layer set apart from itself holds most proxies: the
// same upkeep of the trees and the same pairs in the cache (not in the same
// order, so only for worlds without dynamic bodies that collide), found by
// asking the trees for what each proxy off that layer meets. False, doing
// nothing, when the full search is the cheaper; `askers` is scratch.
bool SearchPairs(btDbvtBroadphase& broadphase, btDispatcher* dispatcher, const std::vector<Body*>& bodies,
                 std::vector<btDbvtProxy*>& askers);

class World final : public EngineSystem {
 public:
  explicit World(Engine& engine);
  ~World() override;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current engine's world if it has been made.
  static World* Find();

  void Add(Collider& c);
  void Remove(Collider& c);
  void Reshape(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  // Mass, damping, gravity use or kind changed.
  void Reconfigure(Rigidbody& rb);
  void ApplyVelocity(Rigidbody& rb);

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool triggers);
  size_t RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                    LayerMask mask, bool triggers);

  void PhysicsStep(float dt) override;

  btRigidBody* RigidOf(const Rigidbody& rb) const;
  // The step's search for new pairs of Bullet's broadphase, in a world
  // without dynamic bodies that collide.
  void FindPairs();
  // The step's narrow phase: pairs with a trigger on a side need only know
  // which of their colliders overlap, which TouchTriggers notes; other pairs
  // take Bullet's contacts.
  void BeginContacts();
  void TouchTriggers(const Body& a, const Body& b);

 private:
  struct Pair {
    uint64_t a, b;  // serials, a < b
    ColliderEntry* ea;
    ColliderEntry* eb;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };

  Body& NewBody(GameObject& object);
  void DeleteBody(Body& body);
  void AddLone(ColliderEntry& e);
  void BuildRigid(Body& body);
  void InsertRigid(Body& body);
  void RemoveFromBullet(Body& body);
  std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale) const;
  // Poses a lone collider's Bullet object anew, or (Slide) after a move
  // that kept its rotation and scale.
  void PlaceLone(Body& body);
  void SlideLone(Body& body);
  void Sync();
  void SyncBody(Body& body);
  void ApplyRigidSettings(Body& body, float dt);
  // Steps the free bodies as Bullet's step would have moved them.
  void StepFree(float dt);
  void WriteBack();
  void FindTriggerPairs();
  void Forget(const ColliderEntry& e);
  // Meets every collider on the mask with the ray, handing each hit to sink.
  template <class Sink>
  void Meet(const Ray& ray, float maxDistance, LayerMask mask, bool triggers, Sink&& sink) const;

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::vector<Body*> bodies_;
  uint64_t nextSerial_ = 1;
  uint64_t syncedEpoch_ = ~uint64_t{0};
  // The overlaps reported, and those found by this step's narrow phase.
  std::vector<Pair> pairs_, touching_;
  bool contactsFound_ = false;
  std::vector<btDbvtProxy*> askers_;
};

}  // namespace platform::physics_detail
