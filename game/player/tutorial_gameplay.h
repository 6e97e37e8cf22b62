#pragma once
#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

// The aiming hint shown when the level starts. It goes when the player first
// lifts a finger, or after timeToDeactive seconds of touching; time without
// a touch does not count.
//
// Timing: OnEnable subscribes ActiveTutorial to OnStartGame; OnDisable
// removes it.
struct TutorialGameplayFields {
  float timeToDeactive = 2.5f;  // scene-set

  static const platform::TuningTable<TutorialGameplayFields>& Tuning() {
    using F = TutorialGameplayFields;
    static const platform::TuningTable<F> table("TutorialGameplay", {
        {"timeToDeactive", &F::timeToDeactive, {{0, 600}}},
    });
    return table;
  }
};

class TutorialGameplay : public platform::Component, public TutorialGameplayFields {
 public:
  bool active = false;
  float timer = 0;

  // Shows the hint (the object's first child).
  void ActiveTutorial();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace tarnfell
