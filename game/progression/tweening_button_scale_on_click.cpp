/*
 * A press starts a shrink tween that also measures how long it ran, and the release turns that
 * time into the length of an elastic return. The two handlers share outterScaleForce, which is
 * zeroed after each release.
 */
#include "game/progression/tweening_button_scale_on_click.h"

#include "platform/tween/tween.h"
#include "platform/ui/selectable.h"

namespace tarnfell::tweening_components {

void TweeningButtonScaleOnClick::OnEnable() {
  control_ = GetComponent<platform::Selectable>();
  if (auto* c = control_.get()) {
    c->onPointerDown.Add(this, &TweeningButtonScaleOnClick::PointerDown);
    c->onPointerUp.Add(this, &TweeningButtonScaleOnClick::PointerUp);
  }
}

void TweeningButtonScaleOnClick::OnDisable() {
  if (auto* c = control_.get()) {
    c->onPointerDown.Remove(this, &TweeningButtonScaleOnClick::PointerDown);
    c->onPointerUp.Remove(this, &TweeningButtonScaleOnClick::PointerUp);
  }
}

void TweeningButtonScaleOnClick::Start() { initialScale = transform().localScale(); }

void TweeningButtonScaleOnClick::PointerDown() {
  platform::Tweens::Scale(transform(), initialScale * kPressedScale, kShrinkSeconds)
      .SetLink(*this)
      .OnUpdate([this] { outterScaleForce += platform::Time::deltaTime(); });
}

void TweeningButtonScaleOnClick::PointerUp() {
  // The shrink is ended first, so that it does not pull against the spring. A full shrink of 0.25
  // s gives a spring of about 0.375 s, a tap of 0.1 s about 0.15 s.
  platform::Tweens::Kill(gameObject());
  platform::Tweens::Scale(transform(), initialScale, outterScaleForce * kSpringPerSecond)
      .SetEase(platform::Ease::OutElastic);
  outterScaleForce = 0;
}

}  // namespace tarnfell::tweening_components
