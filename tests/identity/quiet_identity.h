#pragma once
// For tests of scenes that carry the identity integration ("Menu"): nothing
// is equipped, the player has dismissed the login overlay, and no test
// brings up a browser, whatever $DISPLAY says.

#include "game/identity/kelto_login_overlay.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "platform/browser/browser.h"

namespace tests {

inline void QuietIdentity() {
  tarnfell::identity::KeltoManager::ResetStaticsForTests();
  tarnfell::identity::KeltoUIController::ResetStaticsForTests();
  tarnfell::identity::KeltoLoginOverlay::isHidden = true;
  platform::AllowDesktopOpener(false);
}

}  // namespace tests
