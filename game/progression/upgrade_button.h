#pragma once
// One upgrade button: sells the next level of one statistic of the equipped
// gun for coins. The stored levels live in the settings store under the
// gun's name followed by the statistic's ("ARDamage", "MiniGunRate", ...).
//
// Timing:
//   Awake      finds its button, takes the stored gun, refreshes.
//   OnEnable   subscribes CheckCust to OnBuy and UpdateGun to
//              GunDisplayManger::OnSetGun; OnDisable removes both.
//
// A price table of n entries sells levels 0 to n - 2; at level n - 1 the
// button shows "Max". The last entry is never charged.

#include <string>
#include <string_view>
#include <vector>

#include "game/progression/gun.h"
#include "game/progression/gun_data.h"
#include "platform/engine/engine.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tarnfell {

class UpgradeButton : public platform::Component {
 public:
  enum class Upgrades : int32_t { Rate = 0, Damage = 1, Ammunition = 2, ReloadSpeed = 3 };

  // Raised during every purchase once the coins are spent.
  static inline platform::Event<> OnBuy;

  Gun gun = Gun::AR;
  // ---- Scene-set ----
  Upgrades upgrade = Upgrades::Rate;
  std::vector<int32_t> cost;  // cost[L]: base price of leaving level L
  platform::Handle<platform::Text> levelText;   // "Level " + (L + 1)
  platform::Handle<platform::Text> custText;    // "$ " + price, or "Max"
  platform::Handle<platform::GameObject> canUpgradeObj;  // shown while usable

  // The price of the next level, set at every refresh.
  int32_t currentCust = 0;
  platform::Handle<platform::Button> button;

  // The stored level of (gun, upgradeToGet), 0 when none is stored.
  static int GetLevel(Gun gun, Upgrades upgradeToGet);
  // The settings key of (gun, upgrade).
  static std::string Key(Gun gun, Upgrades upgrade);
  static std::string_view UpgradeName(Upgrades upgrade);

  // The click action: buys one level when the button is interactable.
  void Upgrade();
  // Redraws level, price and whether the button can be used.
  void CheckCust();
  void UpdateGun(const GunData& gunData);

  // Raised after each purchase with what was bought, for the event log.
  struct Purchase {
    Gun gun;
    Upgrades upgrade;
    int level;  // the new stored level
    int price;
    int coins;  // the total after the purchase
  };
  static inline platform::Event<const Purchase&> OnPurchase;

  static void ResetStaticsForTests() {
    OnBuy.Clear();
    OnPurchase.Clear();
  }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int Price(int level) const;
  bool Interactable() const;
  void SetInteractable(bool on);
};

}  // namespace tarnfell
