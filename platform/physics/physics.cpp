/*
 * Holds the physics settings shared by every engine (gravity, the trigger default, the table of
 * layers set apart) and passes ray queries on to the current engine's world. Each query finds that
 * world, scales its ray to unit length and settles the trigger choice before handing over; with no
 * world or no usable ray it reports no hit. The layer table is read through LayersIgnored, which
 * the pair filter and the pair search also call.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/physics/settings.h"
#include "platform/physics/world.h"

namespace platform {
namespace {

bool g_queriesHitTriggers = true;
Vec3 g_gravity{0, -9.81f, 0};
// Row a holds bit b when layers a and b are set apart.
LayerMask g_ignored[Layers::kCount] = {};

bool HitsTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? g_queriesHitTriggers
                                                 : q == QueryTriggerInteraction::Collide;
}

// The ray with a unit direction; false for a ray that points nowhere.
bool Normalized(const Ray& ray, Ray& out) {
  const float len = glm::length(ray.direction);
  // Negated so that a NaN length fails too; a zero direction must not reach the division below.
  if (!(len > 1e-12f) || !std::isfinite(len)) return false;
  if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z)) return false;
  out.origin = ray.origin;
  // With a unit direction, distances along the ray are world units: (0, 0, 2) becomes (0, 0, 1).
  out.direction = ray.direction / len;
  return true;
}

}  // namespace

namespace physics_detail {
bool LayersIgnored(int a, int b) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
  return (g_ignored[a] & Layers::Bit(b)) != 0;
}
}  // namespace physics_detail

namespace Physics {

bool queriesHitTriggers() { return g_queriesHitTriggers; }
void SetQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }
Vec3 gravity() { return g_gravity; }
void SetGravity(const Vec3& g) { g_gravity = g; }

void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
  if (ignore) {
    // Both rows are written because LayersIgnored reads only row a: layers 3 and 5 set bit 5 of
    // row 3 and bit 3 of row 5. With a == b both lines touch the same bit, the one SearchPairs
    // looks for.
    g_ignored[a] |= Layers::Bit(b);
    g_ignored[b] |= Layers::Bit(a);
  } else {
    g_ignored[a] &= ~Layers::Bit(b);
    g_ignored[b] &= ~Layers::Bit(a);
  }
}
bool GetIgnoreLayerCollision(int a, int b) { return physics_detail::LayersIgnored(a, b); }

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
  auto* world = physics_detail::World::Find();
  Ray r;
  if (!world || !Normalized(ray, r)) return false;
  return world->Raycast(r, hit, maxDistance, layerMask, HitsTriggers(triggers));
}

bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                   QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  RaycastAll(ray, hits, maxDistance, layerMask, triggers);
  return hits;
}

size_t RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask layerMask,
                  QueryTriggerInteraction triggers) {
  // Cleared before the checks, so a query that returns 0 early leaves no old hits behind.
  hits.clear();
  auto* world = physics_detail::World::Find();
  Ray r;
  if (!world || !Normalized(ray, r)) return 0;
  return world->RaycastAll(r, hits, maxDistance, layerMask, HitsTriggers(triggers));
}

}  // namespace Physics
}  // namespace platform
