#pragma once
// The game's own order of the four elements (not the SDK's), and how an
// item's element text maps onto it.

#include <cstdint>
#include <string_view>

namespace tarnfell::identity {

enum class KeltoElementEnum : int32_t { None = -1, Air = 0, Water = 1, Fire = 2, Earth = 3 };

// "air", "water", "fire", "earth" in any letter case; anything else is Air.
KeltoElementEnum ElementFromText(std::string_view element);
// "Air", "Water", "Fire", "Earth", "None".
std::string_view ElementName(KeltoElementEnum element);

}  // namespace tarnfell::identity
