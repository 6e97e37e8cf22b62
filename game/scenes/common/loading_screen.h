#pragma once
// The loading screen that covers scene changes, and the loading manager on
// the same object. Every scene builds one; the first one made survives the
// run and the later ones remove themselves.

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace tarnfell {

// The cover's motion, driven by the loading manager's animator: "Hide"
// fades the cover in over the scene, "Show" fades it out. Real time, so a
// paused or slowed game still sees it; it takes taps while visible.
class LoadingCover : public platform::Component {
 public:
  platform::Handle<platform::Animator> animator;
  platform::Handle<platform::CanvasGroup> group;
  platform::Handle<platform::Image> bar;  // fills while the cover is up
  float fadeSeconds = 0.3f;
  float barSeconds = 1.6f;

 private:
  void Update() override;
  float covered_ = 0;  // seconds since the cover came up
};

void BuildLoadingScreen(platform::Engine& engine);

}  // namespace tarnfell
