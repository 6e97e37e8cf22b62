/*
 * Showing, hiding and both fades go through SetAlpha on one canvas group, which also turns the bar
 * when it appears. Set leaves the hiding to a delayed Invoke, while the fades run as a chain of
 * coroutines, FadeIn to FadeTransition to FadeOut, with toSet as their shared running alpha.
 */
#include "game/hud/gauges/world_space_life_bar.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace tarnfell {

void WorldSpaceLifeBar::Start() {
  if (platform::Camera* main = platform::Camera::main()) {
    cam = main->gameObject();
    if (auto* c = canvas.get()) c->worldCamera = main;
  }
  SetAlpha(0);
}

void WorldSpaceLifeBar::Update() {
  // A hidden bar is turned when it is shown again, not while nobody sees it.
  const auto* g = canvasGroup.get();
  if (!g || g->alpha > 0) Face();
}

void WorldSpaceLifeBar::Face() {
  if (platform::GameObject* c = cam.get()) transform().LookAt(c->transform().position(), platform::kUp);
}

float WorldSpaceLifeBar::alpha() const {
  const auto* g = canvasGroup.get();
  return g ? g->alpha : 0;
}

void WorldSpaceLifeBar::SetAlpha(float a) {
  auto* g = canvasGroup.get();
  if (!g) return;
  const bool shown = g->alpha <= 0 && a > 0;
  g->alpha = a;
  // Update skips a hidden bar, so its direction may be stale by the time it appears.
  if (shown) Face();
}

void WorldSpaceLifeBar::Set(float life) {
  if (auto* i = image.get()) i->fillAmount = life;
  SetAlpha(1);
  // Dropping the pending hide restarts the wait: at 2 seconds, calls at 0 and 1.5 hide the bar at
  // 3.5.
  CancelInvoke();
  Invoke(&WorldSpaceLifeBar::DisableBar, timeToDeDisable);
}

void WorldSpaceLifeBar::DisableBar() { SetAlpha(0); }

platform::Routine WorldSpaceLifeBar::FadeIn() {
  isFadeIn = true;
  while (toSet < 1) {
    toSet += platform::Time::timeScale() * disableSpeed;
    SetAlpha(toSet);
    co_await platform::WaitForEndOfFrame();
  }
  StartCoroutine(FadeTransition());
}

platform::Routine WorldSpaceLifeBar::FadeTransition() {
  co_await platform::WaitForSeconds(timeToDeDisable);
  StartCoroutine(FadeOut());
}

platform::Routine WorldSpaceLifeBar::FadeOut() {
  while (toSet > 0) {
    toSet -= platform::Time::timeScale() * disableSpeed;
    SetAlpha(toSet);
    co_await platform::WaitForEndOfFrame();
  }
  // The last step can land below zero, so the next FadeIn is given an exact 0.
  toSet = 0;
  SetAlpha(0);
}

}  // namespace tarnfell
