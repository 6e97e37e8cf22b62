/*
 * Entering the hit state refills a countdown, and Update turns the time left into the image's
 * alpha until it runs out.
 */
#include "game/hud/hurt_vignette.h"

#include <algorithm>
#include <string>

#include "platform/anim/animator.h"
#include "platform/ui/image.h"

namespace tarnfell {

void HurtVignette::Start() {
  Show(0);
  if (auto* a = animator.get()) {
    // Remembers the animator subscribed to, so OnDestroy unsubscribes from that one even if
    // `animator` has changed since.
    listening_ = animator;
    a->stateEntered.Add(this, [this](const std::string& state) {
      if (state == kHitState) left_ = duration;
    });
  }
}

void HurtVignette::OnDestroy() {
  if (auto* a = listening_.get()) a->stateEntered.Remove(this);
}

void HurtVignette::Update() {
  if (left_ <= 0) return;
  // With peak 0.6 and duration 0.45, 0.225 s left gives alpha 0.3.
  Show(duration > 0 ? peakAlpha * left_ / duration : 0);
  left_ = std::max(0.0f, left_ - platform::Time::deltaTime());
  if (left_ <= 0) Show(0);
}

void HurtVignette::Show(float alpha) {
  platform::Image* i = image.get();
  if (!i) return;
  i->color.a = alpha;
  i->gameObject().SetActive(alpha > 0);
}

}  // namespace tarnfell
