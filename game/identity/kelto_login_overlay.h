#pragma once
// The login overlay: a full-screen layer that starts the login by itself one
// frame after its scene starts, unless the user is logged in already. Once
// hidden (a login, or the player dismissing it) it stays hidden in every
// later scene of the run.
//
// Timing:
//   Awake      disables the canvas when the overlay was hidden before.
//   OnEnable   listens to KeltoManager::OnLoginProccessed and to the login's
//              state, which its message and button show (OnDisable stops).
//   Start      one frame later, and once remember-me has answered:
//              LoginBttn() unless logged in, hidden or not.
// The wait lets a remember-me login made while the manager was created take
// effect first; a login that is pending makes the manager ignore the call,
// so only the first overlay of a run opens the page.

#include "game/identity/login_card_texts.h"
#include "platform/engine/engine.h"

namespace platform {
class Canvas;
class Text;
}  // namespace platform

namespace tarnfell::identity {

class KeltoLoginOverlay : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Canvas> loginOverlayCanvas;
  platform::Handle<platform::Text> messageText;  // the login's state
  platform::Handle<platform::Text> loginLabel;   // the main button's: log in, cancel or retry
  LoginCardTexts texts;

  // Set by the first hide; lasts the run, never stored.
  static inline bool isHidden = false;

  // The overlay's login button: asks the identity manager for a login.
  void LoginBttn();
  // Disables the canvas and remembers it for the run.
  void HideScreen();
  // "Not now": ends a pending login, then hides.
  void Dismiss();
  // The main button: a login, or the cancel of the one under way.
  void PrimaryBttn();
  void OnLoginProcessed();
  // Shows the identity manager's login state.
  void Refresh();

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  platform::Routine LoginAfterAFrame();
};

}  // namespace tarnfell::identity
