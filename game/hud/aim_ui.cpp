/*
 * Recolours the reticle at once on request, while the shot pulse and the hit flash run as
 * two-phase coroutines that go out and back on the game's scaled clock.
 */
#include "game/hud/aim_ui.h"

#include "platform/ui/image.h"

namespace tarnfell {

void AimUI::SetAim(bool isAim) {
  const platform::Color c = isAim ? aimColor : normalColor;
  for (const auto& image : aim)
    if (auto* i = image.get()) i->color = c;
}

void AimUI::CallShootAnim() { StartCoroutine(ShootAim()); }

void AimUI::CallHitAnim() { StartCoroutine(HitAim()); }

void AimUI::SetScale(float s) {
  if (auto* o = aimToScale.get()) o->transform().SetLocalScale({s, s, s});
}

void AimUI::SetHitColor(const platform::Color& c) {
  for (const auto& image : hit)
    if (auto* i = image.get()) i->color = c;
}

// With aimTime 0.5 and frames of 0.125 s the first phase writes 1, 0.75, 0.5, 0.25 and the second
// starts from 0. An aimTime of 0 enters neither loop, so the division never sees it.
platform::Routine AimUI::ShootAim() {
  for (float f = 0; f < aimTime; f += platform::Time::deltaTime()) {
    SetScale(1 - f / aimTime);
    co_await platform::WaitForEndOfFrame();
  }
  for (float f = 0; f < aimTime; f += platform::Time::deltaTime()) {
    SetScale(f / aimTime);
    co_await platform::WaitForEndOfFrame();
  }
}

// Both phases keep the gradient's argument within 0..1: the first climbs from 0, the second falls
// from 1.
platform::Routine AimUI::HitAim() {
  for (float f = 0; f < hitTime; f += platform::Time::deltaTime()) {
    SetHitColor(gradient.Evaluate(f / hitTime));
    co_await platform::WaitForEndOfFrame();
  }
  for (float f = 0; f < hitTime; f += platform::Time::deltaTime()) {
    SetHitColor(gradient.Evaluate(1 - f / hitTime));
    co_await platform::WaitForEndOfFrame();
  }
}

}  // namespace tarnfell
