#pragma once
// Marks a hit collider as a zone of an enemy. A head collider also carries
// the tag kHeadTag; hits there deal kHeadDamageMultiplier times the damage.

#include <string_view>

#include "game/enemies/enemy_ai.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace tarnfell {

class EnemyPart : public platform::Component {
 public:
  static constexpr std::string_view kHeadTag = "EnemyAI_Head";
  static constexpr int kHeadDamageMultiplier = 3;

  // Scene-set: the enemy this collider belongs to.
  platform::Handle<EnemyAI> enemyAI;
};

}  // namespace tarnfell
