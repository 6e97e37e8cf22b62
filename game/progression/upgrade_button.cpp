#include "game/progression/upgrade_button.h"

#include "game/flow/game_manager.h"
#include "game/flow/progress_store.h"
#include "game/progression/gun_display_manger.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tarnfell {

std::string_view UpgradeButton::UpgradeName(Upgrades upgrade) {
  switch (upgrade) {
    case Upgrades::Rate: return "Rate";
    case Upgrades::Damage: return "Damage";
    case Upgrades::Ammunition: return "Ammunition";
    case Upgrades::ReloadSpeed: return "ReloadSpeed";
  }
  return {};
}

std::string UpgradeButton::Key(Gun gun, Upgrades upgrade) {
  return std::string(GunName(gun)) + std::string(UpgradeName(upgrade));
}

int UpgradeButton::GetLevel(Gun gun, Upgrades upgradeToGet) { return progress::Read(Key(gun, upgradeToGet), 0); }

void UpgradeButton::Awake() {
  button = GetComponent<platform::Button>();
  gun = GunFromId(GunDisplayManger::gunId()).value_or(Gun::AR);
  CheckCust();
}

void UpgradeButton::OnEnable() {
  OnBuy.Add(this, &UpgradeButton::CheckCust);
  GunDisplayManger::OnSetGun.Add(this, &UpgradeButton::UpdateGun);
}

void UpgradeButton::OnDisable() {
  OnBuy.Remove(this, &UpgradeButton::CheckCust);
  GunDisplayManger::OnSetGun.Remove(this, &UpgradeButton::UpdateGun);
}

int UpgradeButton::Price(int level) const {
  if (cost.empty()) return 0;
  // A stored level beyond the table (a shortened table) is priced as its last entry.
  const size_t i = std::min(static_cast<size_t>(std::max(level, 0)), cost.size() - 1);
  // With cost {100, 200, 300}, level 1 costs 200 on the AR and 400 on any other gun.
  return cost[i] * (gun == Gun::AR ? 1 : 2);
}

bool UpgradeButton::Interactable() const { return button && button->interactable; }

void UpgradeButton::SetInteractable(bool on) {
  if (auto* b = button.get()) b->interactable = on;
}

void UpgradeButton::CheckCust() {
  const int level = GetLevel(gun, upgrade);
  SetInteractable(true);
  if (auto* o = canUpgradeObj.get()) o->SetActive(true);
  currentCust = Price(level);
  if (level < static_cast<int>(cost.size()) - 1) {
    if (auto* t = custText.get()) t->text = "$ " + std::to_string(currentCust);
  } else {
    SetInteractable(false);
    if (auto* o = canUpgradeObj.get()) o->SetActive(false);
    if (auto* t = custText.get()) t->text = "Max";
  }
  if (progress::Read(GameManager::coinKey, 0) < currentCust) {
    if (auto* o = canUpgradeObj.get()) o->SetActive(false);
    SetInteractable(false);
  }
  if (auto* t = levelText.get()) t->text = "Level " + std::to_string(level + 1);
}

void UpgradeButton::Upgrade() {
  const int level = GetLevel(gun, upgrade);
  currentCust = Price(level);
  // Decided on what the store holds now, not on how the button was last
  // drawn: its twin on another screen may have spent the coins since.
  if (!Interactable() || level >= static_cast<int>(cost.size()) - 1) {
    CheckCust();
    return;
  }
  const std::string key = Key(gun, upgrade);
  const int coins = progress::Read(GameManager::coinKey, 0);
  // A total the game cannot read is not "too few coins": the change below
  // is refused and says why.
  if (coins < currentCust && !progress::Blocked(GameManager::coinKey)) {
    CheckCust();
    return;
  }
  // Stored before anyone hears of it, the coins and the level together.
  const int price = currentCust, left = coins - price;
  progress::Change buy("the purchase of " + key + " level " + std::to_string(level + 1));
  if (!buy.Set(GameManager::coinKey, left).Set(key, level + 1).Commit()) {
    CheckCust();
    return;
  }
  // The level flow keeps its own total and writes it back when the level
  // ends; without this the purchase would be undone then.
  if (GameManager::instance) GameManager::Coin(left);
  OnBuy.Raise();  // every button, this one too, refreshes from the store
  OnPurchase.Raise(Purchase{gun, upgrade, level + 1, price, left});
  CheckCust();
}

void UpgradeButton::UpdateGun(const GunData& gunData) {
  gun = gunData.gun;
  CheckCust();
}

}  // namespace tarnfell
