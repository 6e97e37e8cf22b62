/*
 * Converts a gun to and from its name and its integer; kNames is indexed by the enum value, so its
 * order must follow the enumeration.
 */
#include "game/progression/gun.h"

namespace tarnfell {
namespace {
constexpr std::string_view kNames[kGunCount] = {"AR", "M2Browning", "MiniGun"};
}  // namespace

std::string_view GunName(Gun gun) {
  // A Gun can be cast from an out-of-range integer, so the index is checked before the table is
  // read.
  const int i = static_cast<int>(gun);
  return i >= 0 && i < kGunCount ? kNames[i] : std::string_view{};
}

std::optional<Gun> GunFromName(std::string_view name) {
  for (int i = 0; i < kGunCount; ++i)
    if (kNames[i] == name) return static_cast<Gun>(i);
  return std::nullopt;
}

std::optional<Gun> GunFromId(int id) {
  if (id < 0 || id >= kGunCount) return std::nullopt;
  return static_cast<Gun>(id);
}

}  // namespace tarnfell
