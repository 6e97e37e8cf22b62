/*
 * Asks for a login shortly after the scene starts and hides its canvas when a login is processed.
 * The static isHidden carries that state to later instances, whose Awake applies it.
 */
#include "game/identity/kelto_login_overlay.h"

#include "game/identity/kelto_manager.h"
#include "platform/ui/canvas.h"

namespace tarnfell::identity {

void KeltoLoginOverlay::Awake() {
  if (isHidden)
    if (auto* canvas = loginOverlayCanvas.get()) canvas->SetEnabled(false);
}

void KeltoLoginOverlay::OnEnable() { KeltoManager::OnLoginProccessed.Add(this, &KeltoLoginOverlay::OnLoginProcessed); }

void KeltoLoginOverlay::OnDisable() {
  KeltoManager::OnLoginProccessed.Remove(this, &KeltoLoginOverlay::OnLoginProcessed);
}

void KeltoLoginOverlay::Start() { StartCoroutine(LoginAfterAFrame()); }

platform::Routine KeltoLoginOverlay::LoginAfterAFrame() {
  co_await platform::NextFrame();
  const KeltoManager* manager = KeltoManager::Instance();
  // The manager is looked up after the wait, so its login state is the current one.
  if (manager && !manager->isUserLoggedIn) LoginBttn();
}

void KeltoLoginOverlay::LoginBttn() {
  if (KeltoManager* manager = KeltoManager::Instance()) manager->StartLogin();
}

void KeltoLoginOverlay::HideScreen() {
  // Only the canvas is disabled; the object stays active and keeps its event subscription.
  if (auto* canvas = loginOverlayCanvas.get()) canvas->SetEnabled(false);
  isHidden = true;
}

void KeltoLoginOverlay::OnLoginProcessed() { HideScreen(); }

}  // namespace tarnfell::identity
