/*
 * Turns a press on a gun button into a stored choice and repaints the gun screen from it. Equipe
 * hands the gun to GunDisplayManger, whose OnSetGun carries the data to the picture and the rows;
 * a refusal stops the press before OnEquip resets the button texts. Subscriptions last from
 * OnEnable to OnDisable, so a disabled component misses the changes made meanwhile.
 */
#include "game/progression/gun_button.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "game/flow/game_manager.h"
#include "game/progression/gun_display_manger.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

// The shortest text that reads back as the same float ("0.08", "1.5", "2").
std::string Shortest(float value) {
  char buf[32];
  // to_chars writes no terminating zero, so the string must be cut at `end`.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("-");
}

// base - per x level, worked on the figures as they are written, so that
// 0.15 - 7 x 0.01 is the float nearest 0.08 rather than one a step off it.
float Lowered(float base, float per, int level) {
  const auto decimal = [](float v) {
    const std::string text = Shortest(v);
    // Starts from the plain widened value, which from_chars leaves in place if the text cannot be
    // parsed.
    double d = v;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
  };
  // Clamped at 0: a base of 0.15 lowered by 20 levels of 0.01 would be -0.05 and gives 0 instead.
  return static_cast<float>(std::max(0.0, decimal(base) - decimal(per) * level));
}

}  // namespace

void GunButton::ResetStaticsForTests() {
  OnEquip.Clear();
}

void GunButton::OnEnable() { OnEquip.Add(this, &GunButton::SetEquip); }
void GunButton::OnDisable() { OnEquip.Remove(this, &GunButton::SetEquip); }

void GunButton::Start() {
  if (!button) button = GetComponent<platform::Button>();
  if (GameManager::Level() < levelToUnlock)
    if (auto* b = button.get()) b->interactable = false;
  if (auto* i = gunImage.get(); i && gunData) i->sprite = gunData->gunSprite;
}

void GunButton::Equipe() {
  if (!gunData) {
    platform::Log::Error("GunButton on '" + gameObject().name() + "' has no gun to equip");
    return;
  }
  if (auto* holder = GunDisplayManger::instance.get()) {
    if (!holder->EquipeWepon(gunData)) return;  // the log says why; the stored gun stays equipped
  } else {
    platform::Log::Error("GunButton: no equipped-gun holder in this scene");
  }
  // The raise reaches this button too while it is enabled, so its own text is set afterwards; the
  // other way round it would read "Equip".
  OnEquip.Raise();
  if (auto* t = text.get()) t->text = "Equipped";
}

void GunButton::SetEquip() {
  if (auto* t = text.get()) t->text = "Equip";
}

void GunIconDisplay::OnEnable() { GunDisplayManger::OnSetGun.Add(this, &GunIconDisplay::SetIcon); }
void GunIconDisplay::OnDisable() { GunDisplayManger::OnSetGun.Remove(this, &GunIconDisplay::SetIcon); }

void GunIconDisplay::SetIcon(const GunData& gunData) {
  if (auto* i = image.get()) i->sprite = gunData.gunSprite;
}

void GunStatsDisplay::OnEnable() { GunDisplayManger::OnSetGun.Add(this, &GunStatsDisplay::SetGunData); }
void GunStatsDisplay::OnDisable() { GunDisplayManger::OnSetGun.Remove(this, &GunStatsDisplay::SetGunData); }

void GunStatsDisplay::Start() {
  if (auto* t = nameTxt.get()) t->text = gameObject().name();
  if (auto* i = icon.get()) i->sprite = iconSprite;
  // A stored gun whose data cannot be read shows the AR's (logged there).
  if (const GunDataPtr data = GunData::LoadForId(GunDisplayManger::gunId())) SetGunData(*data);
}

std::string GunStatsDisplay::Figure(UpgradeButton::Upgrades upgrade, const GunData& g) const {
  using Up = UpgradeButton::Upgrades;
  // Levels are looked up for the gun being shown, so one row can use a different level for each
  // gun.
  const int level = UpgradeButton::GetLevel(g.gun, upgrade);
  switch (upgrade) {
    case Up::Rate: return Shortest(Lowered(g.rate, g.shootTimeMult, level));
    // For example, damage 10 at level 3 with 5 per level shows 25.
    case Up::Damage: return std::to_string(g.damage + level * damagePerLevel);
    case Up::Ammunition: return g.gun == Gun::AR ? std::to_string(g.ammunation + level) : "-";
    case Up::ReloadSpeed: return g.gun == Gun::AR ? Shortest(Lowered(g.reloadSpeed, reloadPerLevel, level)) : "-";
  }
  return {};
}

void GunStatsDisplay::SetGunData(const GunData& gunData) {
  using Up = UpgradeButton::Upgrades;
  // Any other value leaves the row's text as it stands; Figure would return an empty string and
  // blank it.
  if (upgrade != Up::Rate && upgrade != Up::Damage && upgrade != Up::Ammunition && upgrade != Up::ReloadSpeed) return;
  if (auto* t = statsTxt.get()) t->text = Figure(upgrade, gunData);
}

}  // namespace tarnfell
