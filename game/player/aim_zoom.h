#pragma once
// Touch to zoom: a touch that begins narrows the camera's field of view
// toward minFov, its end widens it back toward normalFov, at zoomSpeed
// degrees per second. Only between the start and the end of the level.
//
// Timing:
//   Start      cam = the main camera.
//   OnEnable   subscribes StartGame to OnStartGame and EndGame to OnEndGame;
//              OnDisable removes them.
//   Update     with a touch and `active`: a touch that began starts ZoomIn
//              (unless one runs), one that ended starts ZoomOut (unless one
//              runs). A cancelled touch does not zoom out.
// Each routine keeps its own running value: it writes the field of view,
// waits for the end of the frame, then steps by frame time x zoomSpeed, and
// ends before writing a value at or past its bound. Starting one does not
// stop the other, so after a short touch both write every frame until each
// reaches its own bound.

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Camera;
}

namespace tarnfell {

// The zoom's scene-set numbers.
struct AimZoomFields {
  float normalFov = 60;
  float minFov = 30;
  float zoomSpeed = 120;  // degrees per second

  static const platform::TuningTable<AimZoomFields>& Tuning() {
    using F = AimZoomFields;
    static const platform::TuningTable<F> table("AimZoom", {
        {"normalFov", &F::normalFov, {{1, 179}}},
        {"minFov", &F::minFov, {{1, 179}}},
        {"zoomSpeed", &F::zoomSpeed, {{0, 10000}}},
    });
    return table;
  }
};

class AimZoom : public platform::Component, public AimZoomFields {
 public:

  platform::Handle<platform::Camera> cam;
  bool isZoomIn = false;
  bool isZoomOut = false;
  bool active = false;

  void StartGame() { active = true; }
  void EndGame() { active = false; }

 private:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  platform::Routine ZoomIn();
  platform::Routine ZoomOut();
};

}  // namespace tarnfell
