#pragma once
// The player's rig, a scene singleton. For now only what others reach:
// `instance` and the rig's position. The player's life, hits and camera
// intro come with the player itself.

#include "platform/engine/engine.h"

namespace tarnfell {

class Player : public platform::Component {
 public:
  // The player of the current game scene; set on creation (reads empty once
  // the scene is gone).
  static inline platform::Handle<Player> instance;

  platform::Vec3 position() const { return transform().position(); }

  // Tests only.
  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override { instance = this; }
};

}  // namespace tarnfell
