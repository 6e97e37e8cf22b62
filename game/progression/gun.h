#pragma once
// The three guns. Resource paths ("Gun/" + name) and settings keys use the
// names of the values.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnfell {

enum class Gun : int32_t { AR = 0, M2Browning = 1, MiniGun = 2 };

inline constexpr int kGunCount = 3;

// "AR", "M2Browning", "MiniGun"; empty for a value outside the enumeration.
std::string_view GunName(Gun gun);
std::optional<Gun> GunFromName(std::string_view name);
// The stored integer as a gun, or nothing when it names none.
std::optional<Gun> GunFromId(int id);

}  // namespace tarnfell
