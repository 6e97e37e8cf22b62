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
  if (platform::GameObject* c = cam.get()) transform().LookAt(c->transform().position(), platform::kUp);
}

float WorldSpaceLifeBar::alpha() const {
  const auto* g = canvasGroup.get();
  return g ? g->alpha : 0;
}

void WorldSpaceLifeBar::SetAlpha(float a) {
  if (auto* g = canvasGroup.get()) g->alpha = a;
}

void WorldSpaceLifeBar::Set(float life) {
  if (auto* i = image.get()) i->fillAmount = life;
  SetAlpha(1);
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
  toSet = 0;
  SetAlpha(0);
}

}  // namespace tarnfell
