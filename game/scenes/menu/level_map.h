#pragma once
// The vertical map of levels on "Menu": a marker with its button for each
// level, a faint path through them all and the bright path through the
// completed ones, islands along the way and a flag past the last level. The
// map's root scrolls to the player's progress (MapLevels).

#include <vector>

#include "platform/engine/engine.h"
#include "game/scenes/menu/menu_tables.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

struct LevelMap {
  platform::Handle<platform::GameObject> root;
  std::vector<platform::Handle<platform::GameObject>> points;  // level 1 first
};

// Reads the section "map" (and MapLevels, LevelMenu) of `values`.
LevelMap BuildLevelMap(platform::Engine& engine, const platform::SceneValues& values, int levels,
                       int levelPerMap);

// Where level `level` (from 1) sits on the map, in the map's own space.
platform::Vec3 MapPoint(const MapLookFields& map, int level);

}  // namespace tarnfell
