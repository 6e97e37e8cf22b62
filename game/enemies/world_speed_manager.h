#pragma once
// The one scroll speed shared by every moving piece of the world.
//
// Timing:
//   Awake     keeps the configured speed and sets `speed` to 0; instance = this.
//   OnEnable  subscribes to GameManager::OnStartGame, which restores the
//             configured speed; OnDisable removes it.
// The speed never changes again in the level: the end of the level stops the
// pieces themselves (WorldSpeed), not the speed.

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

struct WorldSpeedFields {
  // Scene-set: the configured speed in world units per second. Reads 0 from
  // creation until the level starts.
  float speed = 0;

  static const platform::TuningTable<WorldSpeedFields>& Tuning() {
    using F = WorldSpeedFields;
    static const platform::TuningTable<F> table("WorldSpeedManager", {
        {"speed", &F::speed, {{0, 1000}}},
    });
    return table;
  }
};

class WorldSpeedManager : public platform::Component, public WorldSpeedFields {
 public:

  static inline platform::Handle<WorldSpeedManager> instance;

  // The speed configured in the scene.
  float configuredSpeed() const { return speed_; }

  // Tests only.
  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void StartGame();

  float speed_ = 0;
};

}  // namespace tarnfell
