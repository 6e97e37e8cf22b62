#pragma once
// The tunable fields of sections that more than one scene holds ("layout",
// "UpgradeButton", "SensiSlider", "TapHint", "screenPalette"), with their defaults and ranges.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

// "layout": the height the ad banner keeps clear at the foot of the screen.
struct BannerFields {
  float bannerHeight = 150;

  static const platform::TuningTable<BannerFields>& Tuning() {
    static const platform::TuningTable<BannerFields> table(
        "layout", {{"bannerHeight", &BannerFields::bannerHeight, {{0, 10000}}}});
    return table;
  }
};

// "UpgradeButton": the price of each level of an upgrade.
struct UpgradeCostFields {
  std::vector<int> cost{100, 200, 350, 550, 800, 1100, 1500, 2000};

  static const platform::TuningTable<UpgradeCostFields>& Tuning() {
    static const platform::TuningTable<UpgradeCostFields> table(
        "UpgradeButton", {{"cost", &UpgradeCostFields::cost, {{0, 1000000000}}}});
    return table;
  }
  std::vector<int32_t> Costs() const { return {cost.begin(), cost.end()}; }
};

// "SensiSlider": the aiming sensitivity's range on the options panel.
struct SensiRangeFields {
  float minValue = 0.5f;
  float maxValue = 4.0f;

  static const platform::TuningTable<SensiRangeFields>& Tuning() {
    using F = SensiRangeFields;
    static const platform::TuningTable<F> table("SensiSlider", {
        {"minValue", &F::minValue, {{0.01, 100}}},
        {"maxValue", &F::maxValue, {{0.01, 100}}},
    });
    return table;
  }
};

// A colour the data writes as three numbers.
inline platform::Color Opaque(const platform::Vec3& c) { return {c.x, c.y, c.z, 1.0f}; }

// The tables of the shared sections, for `scene`.
void RegisterSharedTables(const std::string& scene);

}  // namespace tarnfell
