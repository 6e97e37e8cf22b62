/*
 * Shows the manager's login state as a message and a button label, and passes the player's taps
 * back to the manager. The state is owned there; this screen rereads it on each change and when
 * enabled. Once a login is processed, only the canvas is switched off, so the component itself
 * stays enabled and subscribed. After the first frame it may also start a login by itself.
 */
#include "game/identity/kelto_login_overlay.h"

#include "game/identity/kelto_manager.h"
#include "platform/browser/browser.h"
#include "platform/browser/page.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace tarnfell::identity {

void KeltoLoginOverlay::Awake() {
  if (isHidden)
    if (auto* canvas = loginOverlayCanvas.get()) canvas->SetEnabled(false);
}

void KeltoLoginOverlay::OnEnable() {
  KeltoManager::OnLoginProccessed.Add(this, &KeltoLoginOverlay::OnLoginProcessed);
  KeltoManager::OnLoginStateChanged.Add(this, &KeltoLoginOverlay::Refresh);
  // A login that came before this overlay (remember-me in the manager's Awake) hides it too.
  if (const KeltoManager* manager = KeltoManager::Instance(); manager && manager->isUserLoggedIn) HideScreen();
  Refresh();
}

void KeltoLoginOverlay::OnDisable() {
  KeltoManager::OnLoginProccessed.Remove(this, &KeltoLoginOverlay::OnLoginProcessed);
  KeltoManager::OnLoginStateChanged.Remove(this, &KeltoLoginOverlay::Refresh);
}

void KeltoLoginOverlay::Refresh() {
  const KeltoManager* manager = KeltoManager::Instance();
  // Without a manager the screen reads as logged out, with the invitation and the login label.
  const LoginState state = manager ? manager->loginState : LoginState::LoggedOut;
  const std::string problem = manager ? manager->loginProblem : std::string();
  // These defaults stand unless a case replaces them: LoggedOut keeps both, and LoggedIn changes
  // only the message.
  std::string message = texts.invite, button = texts.login;
  switch (state) {
    case LoginState::LoggedOut: break;
    case LoginState::LoggingIn:
      message = texts.loggingIn + "\n" + texts.loggingInHint;
      button = texts.cancel;
      break;
    case LoginState::Unavailable:
      message = texts.unavailable + ": " + problem;
      button = texts.retry;
      break;
    case LoginState::Failed:
      message = texts.failed + ": " + problem;
      button = texts.retry;
      break;
    case LoginState::LoggedIn: message = texts.loggedIn; break;
  }
  if (auto* t = messageText.get()) t->text = message;
  if (auto* t = loginLabel.get()) t->text = button;
}

void KeltoLoginOverlay::PrimaryBttn() {
  KeltoManager* manager = KeltoManager::Instance();
  // One button serves every state, matching the label set in Refresh: it cancels while a login is
  // running and otherwise starts one, which also covers retry.
  if (manager && manager->loginState == LoginState::LoggingIn)
    manager->CancelLogin();
  else
    LoginBttn();
}

void KeltoLoginOverlay::Dismiss() {
  // Cancels whatever the login state is, then hides the screen even when there is no manager.
  if (KeltoManager* manager = KeltoManager::Instance()) manager->CancelLogin();
  HideScreen();
}

void KeltoLoginOverlay::Start() { StartCoroutine(LoginAfterAFrame()); }

platform::Routine KeltoLoginOverlay::LoginAfterAFrame() {
  co_await platform::NextFrame();
  // Remember-me may still wait for the issuer's key set: its answer comes first.
  co_await platform::WaitUntil([] {
    const KeltoManager* m = KeltoManager::Instance();
    // A missing manager ends the wait too, otherwise the routine would never finish.
    return !m || !m->rememberMePending;
  });
  // Looked up again after the waits, since the manager may have gone or remember-me may have
  // logged the player in meanwhile.
  const KeltoManager* manager = KeltoManager::Instance();
  // A web page would leave for the login page unasked: there the player
  // taps "Log in". A login it cannot do is still tried, to say so.
  const bool leavesPage = platform::page::Current() && platform::CanOpenUrl();
  if (manager && !manager->isUserLoggedIn && !leavesPage) LoginBttn();
}

void KeltoLoginOverlay::LoginBttn() {
  if (KeltoManager* manager = KeltoManager::Instance()) manager->StartLogin();
}

void KeltoLoginOverlay::HideScreen() {
  if (auto* canvas = loginOverlayCanvas.get()) canvas->SetEnabled(false);
  // Awake reads this flag to decide whether the canvas starts switched off.
  isHidden = true;
}

void KeltoLoginOverlay::OnLoginProcessed() { HideScreen(); }

}  // namespace tarnfell::identity
