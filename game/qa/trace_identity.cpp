// The identity integration's events: the login, the fetched lists and the
// assets equipped from the inventory. Token ids are decimal text (they are
// 256-bit numbers); `element` is the variant the gun shows.

#include "game/identity/kelto_element.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/qa/trace.h"
#include "sdk/kelto_core.h"

namespace tarnfell::qa {
namespace {

using identity::KeltoManager;
using identity::KeltoUIController;

// The asset's token id as the living manager's facade knows it, "-1" when
// it does not.
std::string TokenId(const std::shared_ptr<const void>& asset) {
  const KeltoManager* manager = KeltoManager::Instance();
  return manager && manager->keltoCore ? manager->keltoCore->GetAssetId(asset) : "-1";
}

}  // namespace

TARNFELL_TRACE_SOURCE(Identity) {
  log.Listen(KeltoManager::OnLoginProccessed, [&log] {
    const KeltoManager* manager = KeltoManager::Instance();
    log.Emit("login").Field("name", manager ? manager->currentUser.Name : std::string());
  });
  log.Listen(KeltoManager::OnAvatarListFetch, [&log] {
    const KeltoManager* manager = KeltoManager::Instance();
    log.Emit("avatars").Field("count", manager ? manager->_userAvatars.size() : 0);
  });
  log.Listen(KeltoManager::OnItemListFetch, [&log] {
    const KeltoManager* manager = KeltoManager::Instance();
    log.Emit("items").Field("count", manager ? manager->_userItems.size() : 0);
  });
  // The equipped asset is set before its event is raised.
  log.Listen(KeltoUIController::OnEquippedItem, [&log](const identity::KeltoDNADefaultItem& item) {
    log.Emit("equip_item")
        .Field("token_id", TokenId(KeltoUIController::equippedItem))
        .Field("element", std::string(identity::ElementName(
                              identity::ElementFromText(item.classical_element.value_or("")))));
  });
  log.Listen(KeltoUIController::OnEquippedAvatar, [&log](const identity::KeltoDNACustomAvatar&) {
    log.Emit("equip_avatar").Field("token_id", TokenId(KeltoUIController::equippedAvatar));
  });
}

}  // namespace tarnfell::qa
