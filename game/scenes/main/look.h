#pragma once
// The look of the scene "Main" that every world shares (the camera, the
// vehicle, the enemy tints), read from the data asset "scenes/Main". Every
// value has a default, so a missing or partial asset still gives a playable,
// visible scene. Each world's own sky, light, fog and sea are its world look
// (game/scenes/main/world_look.h).

#include <array>

#include "platform/math/math.h"
#include "platform/math/color.h"

namespace tarnfell {

struct EnemyLook {
  platform::Color hull{0.6f, 0.2f, 0.15f};
  platform::Color trim{0.85f, 0.85f, 0.8f};
  float scale = 1.0f;
};

struct MainLook {
  float viewDistance = 1000;  // the camera's far plane
  // The camera relative to the player: up, and back along Z; pitch down.
  float cameraHeight = 1.4f, cameraBack = -2.4f, cameraPitch = 4, fieldOfView = 55;
  float minHorizontalFov = 48;  // widened vertically on narrow screens to keep this
  platform::Color hull{0.3f, 0.35f, 0.3f}, deck{0.56f, 0.52f, 0.44f}, gun{0.2f, 0.22f, 0.25f},
      stripe{0.85f, 0.55f, 0.15f};
  std::array<EnemyLook, 6> enemies{};  // by EnemyType value
};

// Logs what it could not read and keeps the defaults for it.
MainLook LoadMainLook();

}  // namespace tarnfell
