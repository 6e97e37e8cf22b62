#pragma once
// The opening camera move of a level: at its first frame it fades the
// opening volume out over 2 s, enables the camera's animator and, time - 0.1
// seconds later, ends: it completes whatever moves its own transform,
// destroys its object and starts the game on the level flow (which raises
// OnStartGame once more).

#include "platform/engine/engine.h"

namespace platform {
class Animator;
class PostProcessVolume;
}  // namespace platform

namespace tarnfell {

class CamTransition : public platform::Component {
 public:
  // ---- Scene-set ----
  float time = 2.5f;
  platform::Handle<platform::PostProcessVolume> volume;
  platform::Handle<platform::Animator> animator;  // disabled until the transition begins

  void Active();
  void StartGame();

 private:
  void Start() override { Active(); }
};

}  // namespace tarnfell
