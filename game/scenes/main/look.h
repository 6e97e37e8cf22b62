#pragma once
// The look of the scene "Main" that every world shares (the camera, the
// vehicle, the enemy tints), read from the scene's values. Every value has a
// default, so a missing or partial section still gives a playable, visible
// scene. Each world's own sky, light, fog and sea are its world look
// (game/scenes/main/world_look.h).

#include <array>

#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

struct EnemyLook {
  platform::Color hull{0.6f, 0.2f, 0.15f};
  platform::Color trim{0.85f, 0.85f, 0.8f};
  float scale = 1.0f;
};

// "camera": the camera relative to the player (up, and back along Z; pitch
// down), its view and its far plane.
struct CameraLookFields {
  float height = 1.4f, back = -2.4f, pitch = 4, fieldOfView = 55;
  float minHorizontalFov = 48;  // widened vertically on narrow screens to keep this
  float viewDistance = 1000;

  static const platform::TuningTable<CameraLookFields>& Tuning() {
    using F = CameraLookFields;
    static const platform::TuningTable<F> table("camera", {
        {"height", &F::height, {{-100, 100}}},
        {"back", &F::back, {{-100, 100}}},
        {"pitch", &F::pitch, {{-89, 89}}},
        {"fieldOfView", &F::fieldOfView, {{1, 179}}},
        {"minHorizontalFov", &F::minHorizontalFov, {{1, 179}}},
        {"viewDistance", &F::viewDistance, {{1, 100000}}},
    });
    return table;
  }
};

// "vehicle": the player's boat's paints.
struct VehicleLookFields {
  platform::Color hull{0.3f, 0.35f, 0.3f}, deck{0.56f, 0.52f, 0.44f}, gun{0.2f, 0.22f, 0.25f},
      stripe{0.85f, 0.55f, 0.15f};

  static const platform::TuningTable<VehicleLookFields>& Tuning() {
    using F = VehicleLookFields;
    static const platform::TuningTable<F> table("vehicle", {
        {"hull", platform::TuneOpaque<F, &F::hull>(), {{0, 1}}},
        {"deck", platform::TuneOpaque<F, &F::deck>(), {{0, 1}}},
        {"gun", platform::TuneOpaque<F, &F::gun>(), {{0, 1}}},
        {"stripe", platform::TuneOpaque<F, &F::stripe>(), {{0, 1}}},
    });
    return table;
  }
};

struct MainLook {
  CameraLookFields camera;
  VehicleLookFields vehicle;
  std::array<EnemyLook, 6> enemies{};  // by EnemyType value
};

// Logs what it could not read and keeps the defaults for it.
MainLook LoadMainLook(const platform::SceneValues& values);

}  // namespace tarnfell
