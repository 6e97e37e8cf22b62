/*
 * Keeps levels and coins in the settings store and derives the button's look from them. CheckCust
 * rereads both on creation, on a change of gun and on any button's purchase, so buttons that share
 * the coins stay in step. Upgrade spends the coins, announces the purchase, stores the level and
 * refreshes.
 */
#include "game/progression/upgrade_button.h"

#include "game/flow/game_manager.h"
#include "game/progression/gun_display_manger.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

// A failed read is logged and counts as 0, so a level falls back to the first and a coin total to
// none.
int ReadInt(std::string_view key) {
  try {
    return platform::Settings().GetInt(key, 0);
  } catch (const std::exception& e) {
    platform::Log::Error("\"" + std::string(key) + "\" not read: " + e.what());
    return 0;
  }
}

void WriteInt(std::string_view key, int value) {
  try {
    platform::Settings().SetInt(key, value);
  } catch (const std::exception& e) {
    platform::Log::Error("\"" + std::string(key) + "\" = " + std::to_string(value) + " not stored: " + e.what());
  }
}

}  // namespace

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

int UpgradeButton::GetLevel(Gun gun, Upgrades upgradeToGet) { return ReadInt(Key(gun, upgradeToGet)); }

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
  // Three entries sell at levels 0 and 1 and show "Max" from level 2. An empty table compares with
  // -1, so it shows "Max" from the start.
  if (level < static_cast<int>(cost.size()) - 1) {
    if (auto* t = custText.get()) t->text = "$ " + std::to_string(currentCust);
  } else {
    SetInteractable(false);
    if (auto* o = canUpgradeObj.get()) o->SetActive(false);
    if (auto* t = custText.get()) t->text = "Max";
  }
  // Runs after the price check and can only switch the button off, so a maxed button stays off
  // however many coins there are.
  if (ReadInt(GameManager::coinKey) < currentCust) {
    if (auto* o = canUpgradeObj.get()) o->SetActive(false);
    SetInteractable(false);
  }
  if (auto* t = levelText.get()) t->text = "Level " + std::to_string(level + 1);
}

void UpgradeButton::Upgrade() {
  int level = GetLevel(gun, upgrade);
  currentCust = Price(level);
  // Read once, because the refresh that OnBuy sets off may change interactable before the later
  // test of buy.
  const bool buy = Interactable();
  int coins = 0;
  if (buy) {
    coins = ReadInt(GameManager::coinKey) - currentCust;
    WriteInt(GameManager::coinKey, coins);
    // The level flow keeps its own total and writes it back when the level
    // ends; without this the purchase would be undone then.
    if (GameManager::instance) GameManager::Coin(coins);
    ++level;
    // The new level is not stored yet, so this button's own CheckCust sets currentCust to the same
    // price again and Purchase below reports what was paid. The closing CheckCust then shows the
    // new level.
    OnBuy.Raise();
  }
  WriteInt(Key(gun, upgrade), level);
  if (buy) OnPurchase.Raise(Purchase{gun, upgrade, level, currentCust, coins});
  CheckCust();
}

void UpgradeButton::UpdateGun(const GunData& gunData) {
  gun = gunData.gun;
  CheckCust();
}

}  // namespace tarnfell
