#pragma once
// The opening camera move of a level: at its first frame it fades the
// opening volume out over 2 s, enables the camera's animator and, time - 0.1
// seconds later, ends: it completes whatever moves its own transform,
// destroys its object and starts the game on the level flow (which raises
// OnStartGame once more).

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Animator;
class PostProcessVolume;
}  // namespace platform

namespace tarnfell {

struct CamTransitionFields {
  float time = 2.5f;

  static const platform::TuningTable<CamTransitionFields>& Tuning() {
    using F = CamTransitionFields;
    static const platform::TuningTable<F> table("CamTransition", {
        {"time", &F::time, {{0, 600}}},
    });
    return table;
  }
};

class CamTransition : public platform::Component, public CamTransitionFields {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::PostProcessVolume> volume;
  platform::Handle<platform::Animator> animator;  // disabled until the transition begins

  void Active();
  void StartGame();

 private:
  void Start() override { Active(); }
};

}  // namespace tarnfell
