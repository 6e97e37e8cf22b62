#pragma once
// A gun's data asset: its base statistics and picture, loaded by resource
// path "Gun/" + the gun's name. Only `damage` takes part in firing; the rest
// is shown on the gun screen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/progression/gun.h"
#include "platform/render/sprite.h"

namespace tarnfell {

struct GunData {
  Gun gun = Gun::AR;
  int32_t ammunation = 0;   // base ammunition count
  int32_t damage = 0;       // base damage per hit
  float rate = 0;           // base fire-rate figure; each Rate level lowers it by shootTimeMult
  float shootTimeMult = 0;
  float reloadSpeed = 0;
  platform::SpritePtr gunSprite;

  int32_t Ammunation() const { return ammunation; }
  int32_t Damage() const { return damage; }
  float Rate() const { return rate; }
  float ShootTimeMult() const { return shootTimeMult; }
  float ReloadSpeed() const { return reloadSpeed; }
  const platform::SpritePtr& GunSprite() const { return gunSprite; }

  // "Gun/" + the gun's name.
  static std::string Path(Gun gun);
  // Reads the asset at `path`. Throws platform::ResourceError naming the path
  // and the field at fault (a missing sprite included).
  static std::shared_ptr<const GunData> Load(std::string_view path);
  // The asset of the gun stored as `gunId`. A stored value that names no gun,
  // or an asset that cannot be read, is logged and the AR's asset is used;
  // nullptr only when that cannot be read either.
  static std::shared_ptr<const GunData> LoadForId(int gunId);
};

using GunDataPtr = std::shared_ptr<const GunData>;

}  // namespace tarnfell
