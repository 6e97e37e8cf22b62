#pragma once
// Keeps the lanes in view on narrow screens: the camera's vertical field of
// view is `fieldOfView`, widened as far as needed to see at least
// `minHorizontalFov` degrees across (a portrait phone would otherwise cut
// the outer lanes off).

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/camera.h"

namespace tarnfell {

class CameraFit : public platform::Component {
 public:
  platform::Handle<platform::Camera> camera;
  float fieldOfView = 55;
  float minHorizontalFov = 48;

  // The vertical field of view, degrees, for a view of this aspect (width
  // over height).
  float VerticalFov(float aspect) const;

 private:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace tarnfell
