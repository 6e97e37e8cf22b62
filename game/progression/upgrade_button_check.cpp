#include "game/progression/upgrade_button_check.h"

#include "game/progression/gun_display_manger.h"

namespace tarnfell {

void UpgradeButtonCheck::OnEnable() { GunDisplayManger::OnSetGun.Add(this, &UpgradeButtonCheck::Check); }

void UpgradeButtonCheck::OnDisable() { GunDisplayManger::OnSetGun.Remove(this, &UpgradeButtonCheck::Check); }

void UpgradeButtonCheck::Check(const GunData& data) {
  if (transform().childCount() == 0) return;
  const bool sold = data.gun == Gun::AR || upgrade == UpgradeButton::Upgrades::Rate ||
                    upgrade == UpgradeButton::Upgrades::Damage;
  transform().GetChild(0).gameObject().SetActive(sold);
  // Set on every call, not just when hiding the button, so returning to the AR hides this child
  // again.
  if (transform().childCount() > 1) transform().GetChild(1).gameObject().SetActive(!sold);
}

}  // namespace tarnfell
