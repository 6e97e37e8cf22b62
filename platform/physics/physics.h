#pragma once
// Queries against the colliders of the current engine (Engine::Current), and
// the global physics settings.
//
// Queries see live transforms: a collider moved by any transform call (a
// scroll, a tween, an agent, a parent's move) is found where it now is, even
// between two queries of the same frame. Colliders that are off (disabled
// component, inactive object, being destroyed) are never found.
//
// A hit's collider pointer is good until the frame's destruction point; keep
// a Handle to hold on to it longer.

#include <limits>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/ray.h"
#include "platform/physics/rigidbody.h"

namespace platform {

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};   // world space
  Vec3 normal{0, 0, 0};  // of the surface hit, unit length
  float distance = 0;    // from the ray's origin to point

  Transform& transform() const { return collider->transform(); }
  GameObject& gameObject() const { return collider->gameObject(); }
  // The body the collider moves with, or nullptr.
  Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

// Whether one query hits triggers: as the global setting says, or not, or so.
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- Settings (global, for every engine) ----
// Whether queries hit trigger colliders (default true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
// Acceleration of dynamic bodies that use gravity (default (0, -9.81, 0)).
Vec3 gravity();
void SetGravity(const Vec3& g);
// Colliders on layers a and b neither collide nor report trigger overlaps
// with each other (queries are not affected). Takes effect for pairs that
// start touching from the next physics step on.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

// ---- Queries ----
// The nearest collider on `layerMask` that the ray meets within maxDistance;
// at one distance, the one switched on first. Fills `hit` and returns true,
// or returns false and leaves `hit` alone.
//
// Every query meets each shape exactly where the ray enters it. A ray that
// starts inside a collider does not hit it when heading out; heading further
// in from near its surface (anywhere but a sphere's centre or a capsule's
// axis, within 0.04 of a box's faces) it hits it at distance 0, the normal
// pointing out.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask layerMask = Layers::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = kInfinity,
             LayerMask layerMask = Layers::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider on `layerMask` that the ray meets within maxDistance, once
// each, nearest first; colliders at the same distance come in the order
// they were switched on.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   LayerMask layerMask = Layers::kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same into `hits` (cleared first, its capacity kept); returns the count.
size_t RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                  LayerMask layerMask = Layers::kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

}  // namespace Physics

}  // namespace platform
