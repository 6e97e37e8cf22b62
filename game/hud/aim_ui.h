#pragma once
// The reticle at the centre of the screen, a scene singleton. It takes its
// aiming colour while something shootable is under it, pulses on every shot
// and flashes a hit marker when a shot lands.
//
// Each call starts a new routine whether or not one is running; routines
// that overlap all write every frame and the last to write wins. Routines
// write, wait for the end of the frame, then advance their own clock by the
// frame time.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/color.h"

namespace platform {
class Image;
}

namespace tarnfell {

class AimUI : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Color normalColor = platform::Color::White();
  platform::Color aimColor = platform::Color::Red();
  std::vector<platform::Handle<platform::Image>> aim;  // recoloured by SetAim
  std::vector<platform::Handle<platform::Image>> hit;  // recoloured by the hit flash
  platform::Handle<platform::GameObject> aimToScale;   // scaled by the shot pulse
  float aimTime = 0.1f;  // seconds per phase of the shot pulse
  float hitTime = 0.1f;  // seconds per phase of the hit flash
  platform::Gradient gradient;  // the hit marker's colours over the flash

  static inline platform::Handle<AimUI> instance;

  // Every image in `aim` to aimColor or normalColor.
  void SetAim(bool isAim);
  // The shot pulse: scale 1 down toward 0 over aimTime, then up toward 1.
  void CallShootAnim();
  // The hit flash: the gradient from 0 to 1 over hitTime, then back.
  void CallHitAnim();

  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override { instance = this; }
  platform::Routine ShootAim();
  platform::Routine HitAim();
  void SetScale(float s);
  void SetHitColor(const platform::Color& c);
};

}  // namespace tarnfell
