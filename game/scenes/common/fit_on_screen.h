#pragma once
// Keeps a card whole on any screen: each frame the object is shrunk about its
// pivot, as little as needed, so that its rectangle stays `margin` canvas
// units inside every edge of the screen. It never grows past the scale it
// was built with, and a turn of the object is not taken into account.
//
// It owns the object's scale: put it on an object that nothing else scales
// (a tween may scale a parent).

#include "platform/engine/engine.h"
#include "platform/math/math.h"

namespace tarnfell {

class FitOnScreen : public platform::Component {
 public:
  float margin = 16;
  // Kept clear at the bottom while an advert banner shows, in canvas units.
  float bannerHeight = 0;

  // Fits the object to a screen of this size now.
  void Apply(const platform::Vec2& screen);

 private:
  void OnEnable() override;
  void LateUpdate() override;
  bool based_ = false;
  platform::Vec3 base_{1, 1, 1};  // the scale it was built with
};

// Adds a FitOnScreen and fits the object at once.
FitOnScreen& FitsOnScreen(platform::GameObject& o, float margin = 16);

// Gives every FitOnScreen of the scene, built or still inactive, the
// advert banner's height.
void KeepCardsAboveBanner(platform::Engine& engine, float bannerHeight);

}  // namespace tarnfell
