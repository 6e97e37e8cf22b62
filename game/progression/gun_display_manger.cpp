#include "game/progression/gun_display_manger.h"

#include "game/flow/progress_store.h"

namespace tarnfell {

int GunDisplayManger::gunId() { return progress::Read(gunKey, 0); }

bool GunDisplayManger::gunId(int value) {
  return progress::Change("the equipped gun " + std::to_string(value)).Set(gunKey, value).Commit();
}

bool GunDisplayManger::EquipeWepon(GunDataPtr gunData) {
  if (!gunData) return false;
  // Stored first: a gun the store refused is not shown as equipped, as the
  // next scene would load the stored one.
  if (!gunId(static_cast<int>(gunData->gun))) return false;
  currentGunData = std::move(gunData);
  OnSetGun.Raise(*currentGunData);
  return true;
}

void GunDisplayManger::SetGun(int newGunId) { gunId(newGunId); }

void GunDisplayManger::UpdateGunData() {
  if (currentGunData) OnSetGun.Raise(*currentGunData);
}

void GunDisplayManger::Awake() { instance = this; }

void GunDisplayManger::Start() {
  const int stored = gunId();
  GunDataPtr data = GunData::LoadForId(stored);
  if (!data) return;
  // The stored gun (or the default) equipped again has nothing new to store,
  // and a stored value the game cannot read is left as it is.
  if (stored == static_cast<int>(data->gun) || progress::Blocked(gunKey)) {
    currentGunData = std::move(data);
    OnSetGun.Raise(*currentGunData);
    return;
  }
  EquipeWepon(std::move(data));
}

}  // namespace tarnfell
