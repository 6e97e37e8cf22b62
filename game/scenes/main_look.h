#pragma once
// The look of the scene "Main" (sky, fog, light, sea, the vehicle, the enemy
// tints), read from the data asset "scenes/Main". Every value has a default,
// so a missing or partial asset still gives a playable, visible scene.

#include <array>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/color.h"

namespace tarnfell {

struct EnemyLook {
  platform::Color hull{0.6f, 0.2f, 0.15f};
  platform::Color trim{0.85f, 0.85f, 0.8f};
  float scale = 1.0f;
};

struct MainLook {
  platform::Color skyZenith{0.14f, 0.36f, 0.78f};
  platform::Color skyHorizon{0.74f, 0.85f, 0.95f};
  platform::Color ambient{0.42f, 0.46f, 0.52f};
  platform::Color fogColor{0.74f, 0.85f, 0.95f};
  float fogStart = 70, fogEnd = 460;
  platform::Color sunColor{1, 0.95f, 0.84f};
  float sunIntensity = 1.0f;
  platform::Vec3 sunEuler{42, -35, 0};
  platform::Color sea{0.06f, 0.3f, 0.44f};
  float seaSize = 1000;  // world units on a side
  // The camera relative to the player: up, and back along Z; pitch down.
  float cameraHeight = 1.4f, cameraBack = -2.4f, cameraPitch = 4, fieldOfView = 55;
  float minHorizontalFov = 48;  // widened vertically on narrow screens to keep this
  platform::Color hull{0.3f, 0.35f, 0.3f}, deck{0.56f, 0.52f, 0.44f}, gun{0.2f, 0.22f, 0.25f},
      stripe{0.85f, 0.55f, 0.15f};
  platform::Color rock{0.42f, 0.44f, 0.42f};
  struct Rock {
    float x, z, width, height;
  };
  std::vector<Rock> rocks;
  float airHeight = 12;  // aircraft fly this far above their lane
  std::array<EnemyLook, 6> enemies{};  // by EnemyType value
};

// Logs what it could not read and keeps the defaults for it.
MainLook LoadMainLook();

}  // namespace tarnfell
