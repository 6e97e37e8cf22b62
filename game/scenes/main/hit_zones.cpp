/*
 * Gives enemies and rocks the trigger colliders that the gun's ray can meet. The three zone
 * builders share Zone, which makes the child object, sets its layer and ties it to its enemy
 * through an EnemyPart; each builder then adds its own shape. The child is handed back so that a
 * caller can change it further, as the missile's template does with the tag.
 */
#include "game/scenes/main/hit_zones.h"

#include "game/enemies/enemy_part.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/physics/collider.h"

namespace tarnfell {
namespace {

platform::GameObject& Zone(platform::GameObject& parent, std::string name, EnemyAI& enemy,
                           const platform::Vec3& center) {
  platform::GameObject& o = Child(parent, std::move(name), center);
  o.SetLayer(kEnemyLayer);
  o.AddComponent<EnemyPart>().enemyAI = enemy;
  return o;
}

}  // namespace

platform::GameObject& BoxZone(platform::GameObject& parent, std::string name, EnemyAI& enemy,
                              const platform::Vec3& center, const platform::Vec3& size) {
  platform::GameObject& o = Zone(parent, std::move(name), enemy, center);
  auto& c = o.AddComponent<platform::BoxCollider>();
  c.SetSize(size);
  c.SetTrigger(true);
  return o;
}

platform::GameObject& SphereZone(platform::GameObject& parent, std::string name, EnemyAI& enemy,
                                 const platform::Vec3& center, float radius, bool head) {
  platform::GameObject& o = Zone(parent, std::move(name), enemy, center);
  // A zone that is not a head keeps the tag it was created with.
  if (head) o.SetTag(std::string(EnemyPart::kHeadTag));
  auto& c = o.AddComponent<platform::SphereCollider>();
  c.SetRadius(radius);
  c.SetTrigger(true);
  return o;
}

platform::GameObject& CapsuleZone(platform::GameObject& parent, std::string name, EnemyAI& enemy,
                                  const platform::Vec3& center, float radius, float length) {
  platform::GameObject& o = Zone(parent, std::move(name), enemy, center);
  auto& c = o.AddComponent<platform::CapsuleCollider>();
  // Axes count from X as 0, so 2 lays the capsule along Z.
  c.SetDirection(2);
  c.SetRadius(radius);
  c.SetHeight(length);
  c.SetTrigger(true);
  return o;
}

platform::Component& MakeShieldingRock(platform::GameObject& rock) {
  rock.SetTag("Rock");
  rock.SetLayer(kEnemyLayer);
  // The collider sits on the rock itself with no EnemyPart, so a hit here leads to no enemy.
  auto& c = rock.AddComponent<platform::BoxCollider>();
  // A cone's base is a unit circle: a box a little narrower fits inside it.
  c.SetSize({0.8f, 1.0f, 0.8f});
  c.SetTrigger(true);
  return c;
}

}  // namespace tarnfell
