/*
 * Turns the screen's aspect into a widening factor and, when a zoom is set, applies it to the
 * zoom's bounds and the camera's current view together.
 */
#include "game/scenes/common/camera_fit.h"

#include "game/player/aim_zoom.h"
#include "platform/math/functions.h"

#include <algorithm>
#include <cmath>

namespace tarnfell {

float CameraFit::VerticalFov(float aspect) const {
  if (!(aspect > 0)) return fieldOfView;
  const float halfH = glm::radians(minHorizontalFov) * 0.5f;
  const float needed = glm::degrees(2.0f * platform::Atan(platform::Tan(halfH) / aspect));
  return std::clamp(std::max(fieldOfView, needed), 1.0f, 170.0f);
}

void CameraFit::Fit() {
  auto* cam = camera.get();
  if (!cam) return;
  AimZoom* z = zoom.get();
  if (!z) {
    cam->fieldOfView = VerticalFov(cam->aspect());
    return;
  }
  // Saved before the bounds are first overwritten, so later factors never compound.
  if (factor_ == 0) {
    normalFov_ = z->normalFov;
    minFov_ = z->minFov;
  }
  const float factor = fieldOfView > 0 ? VerticalFov(cam->aspect()) / fieldOfView : 1.0f;
  if (factor == factor_) return;
  // The view already carries the last factor, so only the ratio is applied: going from 1.2 to 1.5
  // multiplies it by 1.25.
  cam->fieldOfView *= factor_ == 0 ? factor : factor / factor_;
  z->normalFov = normalFov_ * factor;
  z->minFov = minFov_ * factor;
  factor_ = factor;
}

}  // namespace tarnfell
