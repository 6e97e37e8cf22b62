/*
 * Ties each section name of "Menu" to the field table that supplies its defaults and ranges. The
 * names are the keys the scene's builders ask for, so they need not match the struct names:
 * "MapLevels", for instance, is filled through MapScrollFields. Each Tuning() builds its table on
 * first use and returns that same one afterwards.
 */
#include "game/scenes/menu/menu_tables.h"

#include "game/scenes/common/scene_tables.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

void RegisterMenuTables() {
  using platform::SceneValues;
  RegisterSharedTables("Menu");
  SceneValues::RegisterTable("Menu", "MenuUI", MenuUIFields::Tuning());
  SceneValues::RegisterTable("Menu", "MapLevels", MapScrollFields::Tuning());
  SceneValues::RegisterTable("Menu", "LevelDisplay", LevelDisplayFields::Tuning());
  SceneValues::RegisterTable("Menu", "LevelMenu", MarkerColorFields::Tuning());
  SceneValues::RegisterTable("Menu", "UIResponsability", ResponsiveSeaFields::Tuning());
  SceneValues::RegisterTable("Menu", "GunButton", GunUnlockFields::Tuning());
  SceneValues::RegisterTable("Menu", "GunProgression", GunProgressFields::Tuning());
  SceneValues::RegisterTable("Menu", "GunStatsDisplay", GunStatsFields::Tuning());
  SceneValues::RegisterTable("Menu", "map", MapLookFields::Tuning());
  SceneValues::RegisterTable("Menu", "camera", MenuCameraFields::Tuning());
  SceneValues::RegisterTable("Menu", "layout", MenuModalFields::Tuning());
}

}  // namespace tarnfell
