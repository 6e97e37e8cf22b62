#pragma once
// Life bars over the enemies: the first hit on an enemy that it survives
// gives it a bar above its model, and every later hit shows the bar at the
// life it has left (WorldSpaceLifeBar). The bars belong to the scene's
// content, not to the enemies, so each enemy's recipe stays as it is.

#include "game/hud/gauges/world_space_life_bar.h"
#include "game/scenes/common/ui_layout.h"
#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

class EnemyAI;
// Each bar takes these fields.
class EnemyLifeBars : public platform::Component, public WorldSpaceLifeBarFields {
 public:
  // The bars' look ("layouts/enemy_life_bar"); its "lift" is in world
  // units over the top of the enemy's model.
  UiLayout layout;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Hit(EnemyAI& enemy, bool head, int damage);
  platform::Routine SetAfterStart(platform::Handle<WorldSpaceLifeBar> bar, float life);
};

// One per scene; reads the section "WorldSpaceLifeBar".
void BuildEnemyLifeBars(platform::Engine& engine, const platform::SceneValues& values);

}  // namespace tarnfell
