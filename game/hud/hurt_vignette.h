#pragma once
// A red veil at the screen's edges for a moment after a hit: each time
// `animator` enters its "Hit" state the image shows at `peakAlpha` and fades
// out over `duration` seconds of game time. It only draws; nothing reads it.

#include "platform/engine/engine.h"

namespace platform {
class Animator;
class Image;
}  // namespace platform

namespace tarnfell {

class HurtVignette : public platform::Component {
 public:
  static constexpr const char* kHitState = "Hit";

  platform::Handle<platform::Animator> animator;  // the rig's hurt animator
  platform::Handle<platform::Image> image;        // full screen, clear in the middle
  float peakAlpha = 0.6f;                          // scene-set
  float duration = 0.45f;                          // scene-set

  // Seconds of the current flash left (0 when none shows).
  float left() const { return left_; }

 private:
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void Show(float alpha);

  platform::Handle<platform::Animator> listening_;
  float left_ = 0;
};

}  // namespace tarnfell
