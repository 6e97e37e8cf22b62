#include "game/progression/gun_button.h"

#include <cstdio>

#include "game/flow/game_manager.h"
#include "game/progression/gun_display_manger.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

// Floats in general notation with a point, as the statistics are written
// ("0.17", "1.5", "2").
std::string General(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

// A stored level is shown counted from 1, as the upgrade buttons show it.
std::string WithLevel(const std::string& figure, int level) { return figure + "  Lv " + std::to_string(level + 1); }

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

std::string GunStatsDisplay::Figure(UpgradeButton::Upgrades upgrade, const GunData& g) {
  using Up = UpgradeButton::Upgrades;
  const int level = UpgradeButton::GetLevel(g.gun, upgrade);
  switch (upgrade) {
    case Up::Rate: return General(g.rate - g.shootTimeMult * static_cast<float>(level));
    case Up::Damage: return WithLevel(std::to_string(g.damage), level);
    case Up::Ammunition: return g.gun == Gun::AR ? std::to_string(g.ammunation + level) : "-";
    case Up::ReloadSpeed: return WithLevel(General(g.reloadSpeed), level);
  }
  return {};
}

void GunStatsDisplay::SetGunData(const GunData& gunData) {
  using Up = UpgradeButton::Upgrades;
  if (upgrade != Up::Rate && upgrade != Up::Damage && upgrade != Up::Ammunition && upgrade != Up::ReloadSpeed) return;
  if (auto* t = statsTxt.get()) t->text = Figure(upgrade, gunData);
}

}  // namespace tarnfell
