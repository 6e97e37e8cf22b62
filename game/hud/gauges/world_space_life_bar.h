#pragma once
// A life bar in the world, over something that can be hurt, kept turned
// toward the main camera. Set() shows it at a fill and hides it again
// `timeToDeDisable` seconds after the last call; the fades show or hide it
// step by step, by `disableSpeed` alpha per frame at time scale 1 (a paused
// game holds them).
//
// Timing:
//   Start   takes the main camera, hides the bar, and makes the camera the
//           canvas's event camera.
//   Update  turns the bar's forward axis toward the camera (world up)
//           while it is shown; a bar is also turned at once when shown.

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Canvas;
class CanvasGroup;
class Image;
}  // namespace platform

namespace tarnfell {

struct WorldSpaceLifeBarFields {
  float timeToDeDisable = 2;  // seconds the bar stays up after Set
  float disableSpeed = 0.05f;  // alpha per frame at time scale 1

  static const platform::TuningTable<WorldSpaceLifeBarFields>& Tuning() {
    using F = WorldSpaceLifeBarFields;
    static const platform::TuningTable<F> table("WorldSpaceLifeBar", {
        {"timeToDeDisable", &F::timeToDeDisable, {{0, 600}}},
        {"disableSpeed", &F::disableSpeed, {{0, 1000}}},
    });
    return table;
  }
};

class WorldSpaceLifeBar : public platform::Component, public WorldSpaceLifeBarFields {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Image> image;  // filled image
  platform::Handle<platform::CanvasGroup> canvasGroup;
  platform::Handle<platform::Canvas> canvas;

  float toSet = 0;  // the fades' running alpha
  platform::Handle<platform::GameObject> cam;  // the main camera's object
  bool isFadeIn = false;

  // fill = life (0 to 1), alpha 1; cancels pending calls and hides the bar
  // timeToDeDisable seconds later.
  void Set(float life);
  void DisableBar();
  platform::Routine FadeIn();
  platform::Routine FadeTransition();
  platform::Routine FadeOut();

  float alpha() const;

 private:
  void Start() override;
  void Update() override;
  void SetAlpha(float a);
  void Face();
};

}  // namespace tarnfell
