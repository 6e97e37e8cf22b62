#pragma once
// The login overlay: a full-screen layer that starts the login by itself one
// frame after its scene starts, unless the user is logged in already. Once
// hidden (a login, or the player dismissing it) it stays hidden in every
// later scene of the run.
//
// Timing:
//   Awake      disables the canvas when the overlay was hidden before.
//   OnEnable   listens to KeltoManager::OnLoginProccessed (OnDisable stops).
//   Start      one frame later: LoginBttn() unless logged in, hidden or not.
// The wait lets a remember-me login made while the manager was created take
// effect first; a login that is pending makes the manager ignore the call,
// so only the first overlay of a run opens the page.

#include "platform/engine/engine.h"

namespace platform {
class Canvas;
}

namespace tarnfell::identity {

class KeltoLoginOverlay : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Canvas> loginOverlayCanvas;

  // Set by the first hide; lasts the run, never stored.
  static inline bool isHidden = false;

  // The overlay's login button: asks the identity manager for a login.
  void LoginBttn();
  // Disables the canvas and remembers it for the run; a dismiss control binds it.
  void HideScreen();
  void OnLoginProcessed();

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  platform::Routine LoginAfterAFrame();
};

}  // namespace tarnfell::identity
