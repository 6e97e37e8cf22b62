/*
 * Each press acts on one thing at most: the first open layer in the list's order, else
 * `otherwise`.
 */
#include "game/progression/back_key.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace tarnfell {

void BackKey::Update() {
  if (platform::Input::GetBackDown()) Back();
}

void BackKey::Back() {
  for (const Layer& layer : layers) {
    platform::GameObject* o = layer.shown.get();
    if (!o || !o->activeInHierarchy()) continue;
    if (platform::Button* b = layer.close.get())
      b->Click();
    else
      o->SetActive(false);
    // Without this return, one press would close every open layer.
    return;
  }
  if (platform::Button* b = otherwise.get(); b && b->isActiveAndEnabled()) b->Click();
}

}  // namespace tarnfell
