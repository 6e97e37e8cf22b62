/*
 * Decides once, in Start, whether the first-level hint shows, and lets the first purchase hide it
 * through OnBuy. The start of a game deactivates the whole object.
 */
#include "game/progression/upgrade_ui.h"

#include "game/flow/game_manager.h"
#include "game/progression/upgrade_button.h"
#include "platform/anim/animator.h"
#include "platform/ui/button.h"

namespace tarnfell {

void UpgradeUI::OnEnable() { GameManager::OnStartGame.Add(this, &UpgradeUI::StartGame); }

void UpgradeUI::OnDisable() {
  GameManager::OnStartGame.Remove(this, &UpgradeUI::StartGame);
  if (GameManager::Level() == 1) UpgradeButton::OnBuy.Remove(this, &UpgradeUI::OnBuyUpgrade);
}

void UpgradeUI::Start() {
  if (GameManager::Level() != 1) return;
  bool any = false;
  // One usable button is enough for the hint. A button component that has not found its control
  // yet counts as unusable.
  for (UpgradeButton* b : engine().FindObjectsOfType<UpgradeButton>())
    if (b->button && b->button->interactable) any = true;
  SetObjActive(any);
  UpgradeButton::OnBuy.Add(this, &UpgradeUI::OnBuyUpgrade);
}

void UpgradeUI::StartGame() { gameObject().SetActive(false); }

void UpgradeUI::SetObjActive(bool active) {
  if (auto* a = anim.get()) a->SetEnabled(active);
  for (const auto& o : toActive)
    if (auto* obj = o.get()) obj->SetActive(active);
}

}  // namespace tarnfell
