#pragma once
// The gun screen's parts: one button per gun, which equips it once enough
// levels are won; the equipped gun's picture; and its statistic rows.
//
// Timing:
//   GunButton        Start: locked (not interactable) below levelToUnlock;
//                    shows its gun's picture. Never unlocked by code.
//                    OnEnable subscribes SetEquip to OnEquip.
//   GunIconDisplay   OnEnable subscribes SetIcon to GunDisplayManger::OnSetGun.
//   GunStatsDisplay  OnEnable subscribes SetGunData to OnSetGun; Start names
//                    the row after its object, shows its icon and the stored
//                    gun's figure.
// The starting gun reaches the icon and the rows through the OnSetGun the
// holder raises at its start.

#include <string>

#include "game/progression/gun_data.h"
#include "game/progression/upgrade_button.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace tarnfell {

class GunButton : public platform::Component {
 public:
  // ---- Scene-set ----
  GunDataPtr gunData;
  platform::Handle<platform::Image> gunImage;
  platform::Handle<platform::Button> button;
  int levelToUnlock = 0;
  platform::Handle<platform::Text> text;  // "Equip" or "Equipped"

  // Raised by a press, before the pressed button marks itself: every other
  // enabled button reads "Equip" again.
  static inline platform::Event<> OnEquip;

  // The click action: equips the gun, clears the others' marks, and reads
  // "Equipped".
  void Equipe();
  void SetEquip();

  static void ResetStaticsForTests();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

class GunIconDisplay : public platform::Component {
 public:
  platform::Handle<platform::Image> image;  // scene-set

  void SetIcon(const GunData& gunData);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

class GunStatsDisplay : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Text> nameTxt;
  platform::Handle<platform::Text> statsTxt;
  platform::Handle<platform::Image> icon;
  UpgradeButton::Upgrades upgrade = UpgradeButton::Upgrades::Rate;
  platform::SpritePtr iconSprite;
  int damagePerLevel = 0;     // what a Damage level adds to a hit in play
  float reloadPerLevel = 0;   // seconds a ReloadSpeed level takes off

  void SetGunData(const GunData& gunData);

  // The row's figure for a gun at its stored upgrade levels, as the gun
  // does it: the fire-rate figure lowered by its levels, the damage a hit
  // deals, the reload time, the AR's ammunition with its levels added, and
  // "-" for a figure the gun has no upgrade of (the other guns' ammunition
  // and reload). Floats print in their shortest decimal form ("0.08").
  std::string Figure(UpgradeButton::Upgrades upgrade, const GunData& gunData) const;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

}  // namespace tarnfell
