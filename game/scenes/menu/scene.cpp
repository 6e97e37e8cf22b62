/*
 * Builds the whole "Menu" scene in one pass. Tables are registered first, then the scene's values
 * are loaded, and the builders read their own sections from that one object. The later steps
 * depend on what the earlier ones return: the camera, the level points and the overlay's handles
 * are wired into the map framing, the marker clearance, the identity panel and MenuUI.
 */
#include "game/scenes/menu/scene.h"

#include "game/progression/gun_display_manger.h"
#include "game/progression/menu_ui.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/common/camera_fit.h"
#include "game/scenes/common/fit_on_screen.h"
#include "game/scenes/common/launch_services.h"
#include "game/scenes/common/loading_screen.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/menu/backgrounds.h"
#include "game/scenes/menu/identity_menu.h"
#include "game/scenes/menu/level_map.h"
#include "game/scenes/menu/map_view.h"
#include "game/scenes/menu/menu_tables.h"
#include "game/scenes/menu/menu_overlay.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

platform::Camera& BuildCamera(platform::Engine& engine, const platform::SceneValues& values) {
  MenuCameraFields look;
  // Apply writes the loaded section into the struct, which already holds the code's defaults.
  platform::SceneValues::Apply(values.Section("camera"), look);
  platform::GameObject& o = engine.CreateObject("MenuCamera");
  o.SetTag("MainCamera");
  // The camera backs off along Z, so with a distance of 20 it stands at z = -20 and the plane z =
  // 0 lies 20 units ahead.
  o.transform().SetPosition({0, 0, -look.distance});
  auto& cam = o.AddComponent<platform::Camera>();
  cam.clearFlags = platform::CameraClearFlags::SolidColor;
  cam.backgroundColor = Opaque(look.clear);
  auto& fit = o.AddComponent<CameraFit>();
  fit.camera = cam;
  fit.fieldOfView = look.fieldOfView;
  fit.minHorizontalFov = look.minHorizontalFov;
  cam.fieldOfView = fit.fieldOfView;

  platform::GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({40, 20, 0});
  sun.AddComponent<platform::Light>();
  return cam;
}

}  // namespace

void BuildMenuScene(platform::Engine& engine) {
  RegisterMenuTables();
  const platform::SceneValues values = platform::SceneValues::Load("Menu");
  screen_ui::ApplyColors(values);
  platform::RenderSettings::Reset();
  BuildLoadingScreen(engine);
  BuildLaunchServices(engine);
  platform::Camera& camera = BuildCamera(engine, values);

  MenuUIFields menuValues;
  platform::SceneValues::Apply(values.Section("MenuUI"), menuValues);
  // The map and MenuUI get the same two numbers, so both divide the levels alike: 24 levels at 8
  // per map fill three backgrounds.
  const int maxLevel = menuValues.maxLevel, levelPerMap = menuValues.levelPerMap;
  engine.CreateObject("GunDisplayManger").AddComponent<GunDisplayManger>();
  const auto backgrounds = BuildBackgrounds(engine, values);
  const LevelMap map = BuildLevelMap(engine, values, maxLevel, levelPerMap);
  const MenuOverlay overlay = BuildMenuOverlay(engine, values);
  // Framing can only be added now, since it needs both the overlay's free area and the points of
  // the finished map.
  auto& framing = camera.gameObject().AddComponent<MapFraming>();
  framing.camera = camera;
  framing.view = overlay.mapView;
  framing.points = map.points;
  auto& clearance = map.root->AddComponent<MapClearance>();
  // Points that are null or have no "Marker" child are skipped, so this list can be shorter than
  // map.points and its indexes need not match.
  for (const auto& point : map.points)
    if (platform::Transform* marker = point ? point->transform().Find("Marker") : nullptr)
      clearance.markers.emplace_back(marker->gameObject());
  BuildMenuIdentity(engine, overlay.identityPanel.get());

  engine.CreateObject("MenuUI", [&](platform::GameObject& o) {
    auto& menu = o.AddComponent<MenuUI>();
    menu.backgrounds = backgrounds;
    menu.maxLevel = maxLevel;
    menu.levelPerMap = levelPerMap;
    menu.firstReward = menuValues.firstReward;
    menu.firstLaunchDelay = menuValues.firstLaunchDelay;
    menu.loadingObj = overlay.firstLaunchCover;
  });
  // Uses the overlay's own height, so the cards keep clear of the same strip that the overlay
  // leaves free.
  KeepCardsAboveBanner(engine, overlay.bannerHeight);
}

}  // namespace tarnfell
