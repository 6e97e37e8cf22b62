#pragma once
// Keeps an object turned toward the player, each physics step (world up).

#include "platform/engine/engine.h"

namespace tarnfell {

class LookAtPlayer : public platform::Component {
 private:
  void Start() override;
  void FixedUpdate() override;

  platform::Handle<platform::GameObject> playerTransform;  // taken at start
};

}  // namespace tarnfell
