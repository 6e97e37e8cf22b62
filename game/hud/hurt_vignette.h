#pragma once
// A red veil at the screen's edges for a moment after a hit: each time
// `animator` enters its "Hit" state the image shows at `peakAlpha` and fades
// out over `duration` seconds of game time. It only draws; nothing reads it.

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Animator;
class Image;
}  // namespace platform

namespace tarnfell {

// The veil's scene-set fields.
struct HurtVignetteFields {
  float peakAlpha = 0.6f;
  float duration = 0.45f;

  static const platform::TuningTable<HurtVignetteFields>& Tuning() {
    using F = HurtVignetteFields;
    static const platform::TuningTable<F> table("HurtVignette", {
        {"peakAlpha", &F::peakAlpha, {{0, 1}}},
        {"duration", &F::duration, {{0, 600}}},
    });
    return table;
  }
};

class HurtVignette : public platform::Component, public HurtVignetteFields {
 public:
  static constexpr const char* kHitState = "Hit";

  platform::Handle<platform::Animator> animator;  // the rig's hurt animator
  platform::Handle<platform::Image> image;        // full screen, clear in the middle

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
