#pragma once
// Keeps the lanes in view on narrow screens: the camera's vertical field of
// view is `fieldOfView`, widened as far as needed to see at least
// `minHorizontalFov` degrees across (a portrait phone would otherwise cut
// the outer lanes off).
//
// With a zoom, the zoom owns the field of view: the fit then scales the
// zoom's bounds and the current view by the same factor whenever the
// screen's shape changes, so zooming keeps its proportions on any screen.

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/camera.h"

namespace tarnfell {
class AimZoom;
}

namespace tarnfell {

class CameraFit : public platform::Component {
 public:
  platform::Handle<platform::Camera> camera;
  float fieldOfView = 55;
  float minHorizontalFov = 48;
  platform::Handle<AimZoom> zoom;

  // The vertical field of view, degrees, for a view of this aspect (width
  // over height).
  float VerticalFov(float aspect) const;

 private:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();

  float factor_ = 0;  // the widening applied to the zoom so far; 0 before the first fit
  float normalFov_ = 0, minFov_ = 0;  // the zoom's bounds as authored
};

}  // namespace tarnfell
