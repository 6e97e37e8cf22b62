/*
 * Keeps the equipped gun in memory and its id in the settings, and tells subscribers through
 * OnSetGun. Settings failures are logged, so equipping still takes effect for the scene.
 */
#include "game/progression/gun_display_manger.h"

#include "platform/log/log.h"
#include "platform/settings/settings.h"

namespace tarnfell {

int GunDisplayManger::gunId() {
  try {
    return platform::Settings().GetInt(gunKey, 0);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("equipped gun not read: ") + e.what());
    return 0;
  }
}

void GunDisplayManger::gunId(int value) {
  try {
    platform::Settings().SetInt(gunKey, value);
  } catch (const std::exception& e) {
    platform::Log::Error("equipped gun " + std::to_string(value) + " not stored: " + e.what());
  }
}

// A null gun, as LoadForId may return at start, changes nothing and raises nothing. The id is
// stored before the raise, so a subscriber that reads gunId() then asks for the new gun.
void GunDisplayManger::EquipeWepon(GunDataPtr gunData) {
  if (!gunData) return;
  currentGunData = std::move(gunData);
  gunId(static_cast<int>(currentGunData->gun));
  OnSetGun.Raise(*currentGunData);
}

void GunDisplayManger::SetGun(int newGunId) { gunId(newGunId); }

void GunDisplayManger::UpdateGunData() {
  if (currentGunData) OnSetGun.Raise(*currentGunData);
}

void GunDisplayManger::Awake() { instance = this; }

void GunDisplayManger::Start() { EquipeWepon(GunData::LoadForId(gunId())); }

}  // namespace tarnfell
