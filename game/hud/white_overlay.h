#pragma once
// A white flash over the screen, played by the overlay's animator. One live
// overlay at a time: a second one destroys itself on creation.

#include "platform/engine/engine.h"

namespace platform {
class Animator;
}

namespace tarnfell {

class WhiteOverlay : public platform::Component {
 public:
  platform::Handle<platform::Animator> animator;  // scene-set

  // The live overlay; one whose object was destroyed counts as none.
  static inline platform::Handle<WhiteOverlay> instance;

  // Fires the trigger "Show".
  void Show();

  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override;
};

}  // namespace tarnfell
