#pragma once
// One row of the upgrade screen, the same wherever the screen appears: the
// kind's picture and name, its level, and the button that buys the next
// level with its price. The row's first child holds all of it, so that a
// gun without that upgrade hides it (UpgradeButtonCheck); a dash on the row
// itself shows then.

#include <cstdint>
#include <vector>

#include "game/progression/upgrade_button.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect.h"

namespace tarnfell {

struct UpgradeRow {
  platform::GameObject* row = nullptr;
  UpgradeButton* button = nullptr;
};

// The row under `parent` at `layout` (about 860 x 150 units). Its shown
// state is authored for the stored gun.
UpgradeRow BuildUpgradeRow(platform::GameObject& parent, UpgradeButton::Upgrades kind, std::vector<int32_t> cost,
                           const platform::RectLayout& layout);

// The name shown for a kind ("Fire rate", "Damage", ...).
const char* UpgradeTitle(UpgradeButton::Upgrades kind);

}  // namespace tarnfell
