/*
 * Keeps the first live overlay reachable through a static handle and lets callers trigger its
 * flash.
 */
#include "game/hud/white_overlay.h"

#include "platform/anim/animator.h"

namespace tarnfell {

void WhiteOverlay::Awake() {
  if (instance && instance.get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  instance = this;
}

void WhiteOverlay::Show() {
  if (auto* a = animator.get()) a->SetTrigger("Show");
}

}  // namespace tarnfell
