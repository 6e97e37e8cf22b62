#pragma once
// The row that holds one upgrade button. Guns other than the AR sell only
// Rate and Damage, so their other rows lose their button (the row's first
// child); a second child, when there is one, is the row's face for a gun
// that does not sell it, and shows in its place.
//
// Timing: OnEnable subscribes Check to GunDisplayManger::OnSetGun; OnDisable
// removes it. Until the first OnSetGun the row keeps its authored state.

#include "game/progression/gun_data.h"
#include "game/progression/upgrade_button.h"
#include "platform/engine/engine.h"

namespace tarnfell {

class UpgradeButtonCheck : public platform::Component {
 public:
  UpgradeButton::Upgrades upgrade = UpgradeButton::Upgrades::Rate;  // scene-set

  void Check(const GunData& data);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tarnfell
