/*
 * Hands the platform the tuning tables of the sections several scenes share, keyed by scene and
 * section name. The tables are function-local statics, so scenes registering them refer to the
 * same objects, which last until exit.
 */
#include "game/scenes/common/scene_tables.h"

#include "game/progression/tap_hint.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

void RegisterSharedTables(const std::string& scene) {
  using platform::SceneValues;
  SceneValues::RegisterTable(scene, "layout", BannerFields::Tuning());
  SceneValues::RegisterTable(scene, "UpgradeButton", UpgradeCostFields::Tuning());
  SceneValues::RegisterTable(scene, "SensiSlider", SensiRangeFields::Tuning());
  SceneValues::RegisterTable(scene, "TapHint", TapHintFields::Tuning());
  SceneValues::RegisterTable(scene, "screenPalette", screen_ui::ScreenColors::Tuning());
}

}  // namespace tarnfell
