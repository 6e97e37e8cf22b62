#pragma once
// Scene effects that follow an enemy's death (its OnDeath): a burst from
// the scene's explosion pool, and the debris of a downed aircraft.

#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace tarnfell {

class EnemyAI;

// Plays an explosion from the pool on the active object `poolName` where
// the enemy dies, while the level runs (what the end of the level takes away
// just vanishes), unless that is within `clearOfPlayer` of the player (a
// blast in the gunner's face would hide the screen).
// The pool of splash effects, thrown up where a boat goes down.
inline constexpr std::string_view kSplashPoolName = "Splash";

class DeathBurst : public platform::Component {
 public:
  platform::Handle<EnemyAI> enemy;
  std::string poolName;
  float scale = 1;
  float clearOfPlayer = 0;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Burst();
};

// Leaves `debris` where the enemy dies, turned as it was.
class Wreck : public platform::Component {
 public:
  platform::Handle<EnemyAI> enemy;
  platform::Prefab debris;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Leave();
};

}  // namespace tarnfell
