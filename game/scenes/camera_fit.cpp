/*
 * Re-derives the camera's vertical field of view from its current aspect on every fit, storing
 * nothing between fits.
 */
#include "game/scenes/camera_fit.h"

#include <algorithm>
#include <cmath>

namespace tarnfell {

float CameraFit::VerticalFov(float aspect) const {
  // Negated so that NaN falls back too.
  if (!(aspect > 0)) return fieldOfView;
  const float halfH = glm::radians(minHorizontalFov) * 0.5f;
  const float needed = glm::degrees(2.0f * std::atan(std::tan(halfH) / aspect));
  return std::clamp(std::max(fieldOfView, needed), 1.0f, 170.0f);
}

void CameraFit::Fit() {
  if (auto* cam = camera.get()) cam->fieldOfView = VerticalFov(cam->aspect());
}

}  // namespace tarnfell
