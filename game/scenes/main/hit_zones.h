#pragma once
// The colliders the player's gun hits on enemies and rocks. They are
// triggers (they stop nothing) on kEnemyLayer, the layer the gun's ray
// tests; each enemy's zone carries an EnemyPart that leads to the enemy, and
// a head zone carries the tag "EnemyAI_Head" as well.

#include <string>

#include "platform/engine/engine.h"

namespace tarnfell {

class EnemyAI;

// The layer of enemy hit zones and of rocks.
inline constexpr int kEnemyLayer = 8;

// A box zone of `enemy`, centred at `center` in `parent`'s space.
platform::GameObject& BoxZone(platform::GameObject& parent, std::string name, EnemyAI& enemy,
                              const platform::Vec3& center, const platform::Vec3& size);
// A sphere zone; a head zone is tagged as one.
platform::GameObject& SphereZone(platform::GameObject& parent, std::string name, EnemyAI& enemy,
                                 const platform::Vec3& center, float radius, bool head);
// A capsule zone along Z.
platform::GameObject& CapsuleZone(platform::GameObject& parent, std::string name, EnemyAI& enemy,
                                  const platform::Vec3& center, float radius, float length);

// Puts `rock` on the gun's layer with a box collider over its unit shape, so
// that it shields what lies behind it; returns the collider.
platform::Component& MakeShieldingRock(platform::GameObject& rock);

}  // namespace tarnfell
