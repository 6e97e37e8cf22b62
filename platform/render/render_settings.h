#pragma once
// The look of the current world: ambient light, fog and sky. One set per
// run; a scene sets it when it is built (and a world switch may change it).
// Cameras that clear with Skybox draw `skybox`, or `skyColor` without one.

#include "platform/math/color.h"
#include "platform/render/material.h"

namespace platform {

enum class FogMode { Linear, Exponential };

struct RenderSettings {
  Color ambientLight{0.35f, 0.38f, 0.42f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
  float fogStartDistance = 30.0f;
  float fogEndDistance = 300.0f;
  float fogDensity = 0.01f;
  Color skyColor{0.45f, 0.65f, 0.9f, 1.0f};
  // A Sky-shaded material, or nullptr for the plain sky colour.
  MaterialPtr skybox;

  static RenderSettings& current();
  // Back to the defaults above.
  static void Reset();
};

}  // namespace platform
