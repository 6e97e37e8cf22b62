/*
 * Opens and closes a login panel by switching one content object. Awake settles which instance
 * stays, Start decides from the login state and the level whether to open, and the login button
 * closes the panel and then hands over to KeltoManager, if there is one.
 */
#include "game/identity/kelto_login_cta.h"

#include "game/flow/game_manager.h"
#include "game/identity/kelto_manager.h"

namespace tarnfell::identity {

void KeltoLoginCTA::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    platform::Destroy(gameObject());
  }
}

void KeltoLoginCTA::Start() {
  const KeltoManager* manager = KeltoManager::Instance();
  // Without a manager there is nothing to log in with.
  if (!manager || manager->isUserLoggedIn || !OpensAtLevel(GameManager::Level())) return;
  OpenCTA();
}

void KeltoLoginCTA::OpenCTA() {
  if (auto* content = contentObject.get()) content->SetActive(true);
}

void KeltoLoginCTA::CloseCTA() {
  if (auto* content = contentObject.get()) content->SetActive(false);
}

void KeltoLoginCTA::LoginBttn() {
  CloseCTA();
  if (KeltoManager* manager = KeltoManager::Instance()) manager->StartLogin();
}

}  // namespace tarnfell::identity
