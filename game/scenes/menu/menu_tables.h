#pragma once
// The tunable fields of "Menu"'s sections that no single component owns:
// the defaults the game ships with, and each field's range.

#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

// "MenuUI": the map's levels and the first run's reward.
struct MenuUIFields {
  int levelPerMap = 8;  // levels per background
  int maxLevel = 24;
  int firstReward = 100;
  float firstLaunchDelay = 0.2f;

  static const platform::TuningTable<MenuUIFields>& Tuning() {
    using F = MenuUIFields;
    static const platform::TuningTable<F> table("MenuUI", {
        {"levelPerMap", &F::levelPerMap, {{1, 1000}}},
        {"maxLevel", &F::maxLevel, {{1, 10000}}},
        {"firstReward", &F::firstReward, {{0, 1000000}}},
        {"firstLaunchDelay", &F::firstLaunchDelay, {{0, 600}}},
    });
    return table;
  }
};

// "MapLevels": where the map scrolls to.
struct MapScrollFields {
  float baseY = -1.2f;
  float offset = -2.6f;

  static const platform::TuningTable<MapScrollFields>& Tuning() {
    using F = MapScrollFields;
    static const platform::TuningTable<F> table("MapLevels", {
        {"baseY", &F::baseY, {{-1000, 1000}}},
        {"offset", &F::offset, {{-1000, 1000}}},
    });
    return table;
  }
};

// "LevelDisplay": the number shown is the stored level plus `offset`.
struct LevelDisplayFields {
  int offset = 1;

  static const platform::TuningTable<LevelDisplayFields>& Tuning() {
    static const platform::TuningTable<LevelDisplayFields> table(
        "LevelDisplay", {{"offset", &LevelDisplayFields::offset, {{-10000, 10000}}}});
    return table;
  }
};

// "LevelMenu": a marker's colours, for the level to play and those ahead.
struct MarkerColorFields {
  platform::Vec3 levelColor{0.98f, 0.58f, 0.12f};
  platform::Vec3 nextColor{0.36f, 0.42f, 0.52f};

  static const platform::TuningTable<MarkerColorFields>& Tuning() {
    using F = MarkerColorFields;
    static const platform::TuningTable<F> table("LevelMenu", {
        {"levelColor", &F::levelColor, {{0, 1}}},
        {"nextColor", &F::nextColor, {{0, 1}}},
    });
    return table;
  }
};

// "UIResponsability": how much more sea a tall screen sees.
struct ResponsiveSeaFields {
  float mult = 1.4f;

  static const platform::TuningTable<ResponsiveSeaFields>& Tuning() {
    static const platform::TuningTable<ResponsiveSeaFields> table(
        "UIResponsability", {{"mult", &ResponsiveSeaFields::mult, {{0.01, 100}}}});
    return table;
  }
};

// "GunButton": the level that unlocks each gun, in gun order.
struct GunUnlockFields {
  std::vector<int> levelToUnlock{0, 5, 10};

  static const platform::TuningTable<GunUnlockFields>& Tuning() {
    static const platform::TuningTable<GunUnlockFields> table(
        "GunButton", {{"levelToUnlock", &GunUnlockFields::levelToUnlock, {{0, 10000}}}});
    return table;
  }
};

// "GunProgression": the next-gun card's levels and its fill.
struct GunProgressFields {
  std::vector<int> unlockLevel{10, 5};
  float fillSpeed = 0.25f;
  float startTime = 0.6f;
  float timeToShowReward = 0.35f;

  static const platform::TuningTable<GunProgressFields>& Tuning() {
    using F = GunProgressFields;
    static const platform::TuningTable<F> table("GunProgression", {
        {"unlockLevel", &F::unlockLevel, {{0, 10000}}},
        {"fillSpeed", &F::fillSpeed, {{0, 100}}},
        {"startTime", &F::startTime, {{0, 600}}},
        {"timeToShowReward", &F::timeToShowReward, {{0, 600}}},
    });
    return table;
  }
};

// "GunStatsDisplay": the seconds a reload level takes off.
struct GunStatsFields {
  float reloadPerLevel = 0.1f;

  static const platform::TuningTable<GunStatsFields>& Tuning() {
    static const platform::TuningTable<GunStatsFields> table(
        "GunStatsDisplay", {{"reloadPerLevel", &GunStatsFields::reloadPerLevel, {{0, 100}}}});
    return table;
  }
};

// "map": the path of levels, its markers and the islands beside it.
struct MapLookFields {
  float spacing = 2.6f;    // between levels, up the map
  float amplitude = 2.3f;  // of the path's swing
  float wave = 0.95f;      // radians of swing per level
  float markerSize = 1.45f;
  platform::Vec3 completedColor{0.16f, 0.7f, 0.56f};
  platform::Vec3 ringColor{0.05f, 0.07f, 0.12f};
  platform::Color pathColor{1.0f, 1.0f, 1.0f, 0.35f};
  float pathWidth = 0.12f;
  float lineWidth = 0.32f;
  platform::Vec3 lineColor{1.0f, 0.8f, 0.3f};
  // One per background, the last for the rest.
  std::vector<platform::Vec3> land{{0.36f, 0.6f, 0.3f}, {0.82f, 0.62f, 0.36f}, {0.9f, 0.94f, 0.97f}};
  std::vector<platform::Vec3> shore{{0.86f, 0.78f, 0.55f}, {0.93f, 0.82f, 0.58f}, {0.64f, 0.78f, 0.86f}};

  static const platform::TuningTable<MapLookFields>& Tuning() {
    using F = MapLookFields;
    static const platform::TuningTable<F> table("map", {
        {"spacing", &F::spacing, {{0.01, 1000}}},
        {"amplitude", &F::amplitude, {{-1000, 1000}}},
        {"wave", &F::wave, {{-100, 100}}},
        {"markerSize", &F::markerSize, {{0.01, 100}}},
        {"completedColor", &F::completedColor, {{0, 1}}},
        {"ringColor", &F::ringColor, {{0, 1}}},
        {"pathColor", &F::pathColor, {{0, 1}}},
        {"pathWidth", &F::pathWidth, {{0, 100}}},
        {"lineWidth", &F::lineWidth, {{0, 100}}},
        {"lineColor", &F::lineColor, {{0, 1}}},
        {"land", &F::land},
        {"shore", &F::shore},
    });
    return table;
  }
};

// "camera": the menu's camera, looking along +Z at the map.
struct MenuCameraFields {
  float distance = 20.0f;
  float fieldOfView = 50.0f;
  float minHorizontalFov = 31.0f;
  platform::Vec3 clear{0.05f, 0.16f, 0.28f};

  static const platform::TuningTable<MenuCameraFields>& Tuning() {
    using F = MenuCameraFields;
    static const platform::TuningTable<F> table("camera", {
        {"distance", &F::distance, {{0.01, 100000}}},
        {"fieldOfView", &F::fieldOfView, {{1, 179}}},
        {"minHorizontalFov", &F::minHorizontalFov, {{1, 179}}},
        {"clear", &F::clear, {{0, 1}}},
    });
    return table;
  }
};

// "layout": the canvas the gun screen and the options open on.
struct MenuModalFields {
  int modalSortingOrder = 50;

  static const platform::TuningTable<MenuModalFields>& Tuning() {
    static const platform::TuningTable<MenuModalFields> table(
        "layout", {{"modalSortingOrder", &MenuModalFields::modalSortingOrder, {{-32768, 32767}}}});
    return table;
  }
};

// Before "Menu" is loaded, so that its sections take these defaults.
void RegisterMenuTables();

}  // namespace tarnfell
