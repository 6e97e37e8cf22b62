#include "game/scenes/menu/menu_overlay.h"

#include "game/hud/gauges/coin_display.h"
#include "game/progression/back_key.h"
#include "game/progression/call_reload_scene.h"
#include "game/progression/level_map.h"
#include "game/progression/tweening_button_scale_on_click.h"
#include "game/progression/upgrade_button.h"
#include "game/scenes/common/aspect_layout.h"
#include "game/scenes/common/options_panel.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/common/tap_hint_line.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/common/upgrade_row.h"
#include "game/scenes/menu/gun_progress.h"
#include "game/scenes/menu/gun_screen.h"
#include "game/scenes/menu/map_complete.h"
#include "game/scenes/menu/menu_tables.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
namespace ui = screen_ui;

// Shows `target` when clicked.
void Opens(platform::Button& button, GameObject& target) {
  button.onClick.Add(&button, [t = platform::Handle<GameObject>(target)] {
    if (auto* o = t.get()) o->SetActive(true);
  });
}

void BuildTopBar(GameObject& canvas, const platform::SceneValues& values, MenuOverlay& out) {
  GameObject& bar = ui::Node(canvas, "TopBar", ui::Band(1, 170));
  ui::Panel(bar, Color(0.04f, 0.06f, 0.1f, 0.82f));
  ui::Panel(ui::Node(bar, "Edge", ui::Band(0, 5)), ui::kAccent.WithAlpha(0.8f));
  out.topBar = bar;

  GameObject& options = ui::Node(bar, "Options", ui::At({0, 0.5f}, {110, 110}, {24, 0}, {0, 0.5f}));
  ui::Panel(options, ui::kPanelLight);
  ui::Picture(ui::Node(options, "Gear", ui::Fill(16)), "Sprites/UI/Gear", ui::kInk).raycastTarget = false;
  out.options = options.AddComponent<platform::Button>();
  options.AddComponent<tweening_components::TweeningButtonScaleOnClick>();

  // The next level to play, read at start.
  GameObject& level = ui::Node(bar, "Level", ui::At({0.5f, 0.5f}, {320, 160}));
  ui::Label(ui::Node(level, "Caption", ui::At({0.5f, 1}, {320, 50}, {0, -26})), "LEVEL", 34, true, ui::kMuted);
  GameObject& number = ui::Node(level, "Number", ui::At({0.5f, 0}, {320, 100}, {0, 52}));
  ui::Label(number, "", 84, true, ui::kInk);
  auto& display = number.AddComponent<LevelDisplay>();
  LevelDisplayFields shown;
  platform::SceneValues::Apply(values.Section("LevelDisplay"), shown);
  MenuUIFields menu;
  platform::SceneValues::Apply(values.Section("MenuUI"), menu);
  display.offset = shown.offset;
  display.maxLevel = menu.maxLevel;

  GameObject& coins = ui::Node(bar, "Coins", ui::At({1, 0.5f}, {300, 96}, {-24, 0}, {1, 0.5f}));
  ui::Panel(coins, Color(0, 0, 0, 0.45f));
  ui::Picture(ui::Node(coins, "Coin", ui::At({0, 0.5f}, {70, 70}, {14, 0}, {0, 0.5f})), "Sprites/UI/Coin",
              Color::White())
      .raycastTarget = false;
  GameObject& amount = ui::Node(coins, "CoinDisplay", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {36, 0}, {-100, 0}});
  ui::Label(amount, "0", 50, true, ui::kInk, platform::TextAnchor::MiddleRight);
  amount.AddComponent<CoinDisplay>().SetPrefix("");  // the coin icon says what it counts
}

// The upgrades every gun has, under the map: so their prices are on screen
// when Play sets the next reward base. All four are on the gun screen.
void BuildUpgrades(GameObject& canvas, const platform::SceneValues& values, float bottom) {
  GameObject& strip = ui::Node(canvas, "Upgrades", {});
  Responsive(strip, ui::At({0.5f, 0}, {880, 300}, {0, bottom + 210}, {0.5f, 0}),
             ui::At({0, 0}, {880, 300}, {24, bottom}, {0, 0}), 0.8f);
  UpgradeCostFields prices;
  platform::SceneValues::Apply(values.Section("UpgradeButton"), prices);
  const std::vector<int32_t> cost = prices.Costs();
  BuildUpgradeRow(strip, UpgradeButton::Upgrades::Rate, cost, ui::At({0.5f, 1}, {860, 140}, {0, -70}));
  BuildUpgradeRow(strip, UpgradeButton::Upgrades::Damage, cost, ui::At({0.5f, 1}, {860, 140}, {0, -220}));
}

}  // namespace

MenuOverlay BuildMenuOverlay(platform::Engine& engine, const platform::SceneValues& values) {
  MenuOverlay out;
  BannerFields clear;
  platform::SceneValues::Apply(values.Section("layout"), clear);
  MenuModalFields modal;
  platform::SceneValues::Apply(values.Section("layout"), modal);
  out.bannerHeight = clear.bannerHeight;
  GameObject& canvas = engine.CreateObject("MenuCanvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  c.referenceResolution = {1080, 1920};
  c.sortingOrder = 10;
  out.canvas = canvas;
  BuildTopBar(canvas, values, out);

  GameObject& identity = ui::Node(canvas, "IdentityPanel", {});
  // Portrait: narrow enough to leave a gap beside the next-gun card on a 9:21 screen.
  Responsive(identity, ui::At({0, 1}, {300, 170}, {24, -190}, {0, 1}), ui::At({1, 1}, {440, 170}, {-24, -190}, {1, 1}));
  out.identityPanel = identity;

  const float bottom = out.bannerHeight + 30;
  BuildUpgrades(canvas, values, bottom);

  // Portrait: between the upgrades and the cards under the top bar;
  // landscape: between the upgrades and the cards, across the screen.
  GameObject& view = ui::Node(canvas, "MapView", {});
  const float portraitLow = bottom + 210 + 300 + 10, landscapeLow = bottom + 0.8f * 300 + 10, high = 190 + 170 + 10;
  Responsive(view, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (portraitLow - high) / 2}, {-48, -(portraitLow + high)}},
             {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (landscapeLow - high) / 2}, {-48, -(landscapeLow + high)}});
  out.mapView = view;

  GameObject& guns = ui::Node(canvas, "Guns", {});
  Responsive(guns, ui::At({0, 0}, {230, 190}, {30, bottom}, {0, 0}),
             ui::At({1, 0}, {230, 170}, {-24 - 520 - 20, bottom}, {1, 0}));
  auto& gunsButton = ui::TextButton(guns, "GUNS", 56, ui::kPanelLight, ui::kInk);
  guns.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  out.guns = guns;

  GameObject& play = ui::Node(canvas, "Play", {});
  Responsive(play, ui::At({0.5f, 0}, {600, 190}, {130, bottom}, {0.5f, 0}),
             ui::At({1, 0}, {520, 170}, {-24, bottom}, {1, 0}));
  auto& button = ui::TextButton(play, "PLAY", 96, ui::kAccent);
  play.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  auto& actions = play.AddComponent<CallReloadScene>();
  button.onClick.Add(&actions, &CallReloadScene::Play);
  ui::Panel(ui::Node(play, "Shade", ui::Band(0, 14)), Color(0, 0, 0, 0.22f));
  button.colors.disabled = Color(0.75f, 0.75f, 0.75f, 1.0f);
  out.play = play;

  BuildGunProgress(canvas, values, guns);

  GameObject& banner = ui::Node(canvas, "AllClear", ui::At({0.5f, 1}, {860, 250}, {0, -200}, {0.5f, 1}));
  ui::Panel(banner, Color(0.04f, 0.06f, 0.1f, 0.8f));
  ui::Panel(ui::Node(banner, "Edge", ui::Band(1, 8)), ui::kAccent);
  ui::Label(ui::Node(banner, "Title", ui::At({0.5f, 0.5f}, {840, 120}, {0, 30})), "ALL SEAS CLEAR", 90, true,
            ui::kAccent);
  ui::Label(ui::Node(banner, "Line", ui::At({0.5f, 0.5f}, {840, 70}, {0, -60})), "Every level of the map is won",
            46, false, ui::kInk);
  banner.SetActive(false);
  auto& complete = canvas.AddComponent<MapComplete>();
  complete.play = button;
  complete.playLabel = play.transform().Find("Label")->gameObject().GetComponent<platform::Text>();
  complete.banner = banner;
  complete.clearFontSize = 60;  // "ALL CLEAR" on one line inside the button

  // The screens that open over the menu sit on a canvas above the identity
  // panel's.
  GameObject& modals = engine.CreateObject("MenuModals");
  auto& m = modals.AddComponent<platform::Canvas>();
  m.referenceResolution = {1080, 1920};
  m.sortingOrder = modal.modalSortingOrder;
  GameObject& gunScreen = BuildGunScreen(modals, values);
  Opens(gunsButton, gunScreen);
  out.gunScreen = gunScreen;
  const OptionsPanel options = BuildOptionsPanel(modals, values);
  Opens(*out.options, *options.root);
  out.optionsPanel = *options.root;
  // The back key closes the screen on top: the options, then the gun screen.
  auto& back = modals.AddComponent<BackKey>();
  back.layers = {{*options.root, *options.close},
                 {gunScreen, gunScreen.transform().Find("Card")->Find("Close")->gameObject().GetComponent<platform::Button>()}};

  // A first launch skips the menu: this covers it until "Main" is loaded.
  GameObject& cover = ui::Node(modals, "FirstLaunch", ui::Fill());
  ui::Panel(cover, Color(0.04f, 0.06f, 0.1f));
  ui::Label(ui::Node(cover, "Title", ui::At({0.5f, 0.5f}, {900, 200}, {0, 80})), "TARNFELL", 140, true, ui::kAccent);
  ui::Label(ui::Node(cover, "Line", ui::At({0.5f, 0.5f}, {900, 80}, {0, -40})), "Your first patrol", 48, false,
            ui::kMuted);
  cover.SetActive(false);
  out.firstLaunchCover = cover;

  // Why a tapped control cannot be used, over everything else.
  GameObject& hints = engine.CreateObject("MenuHint");
  auto& h = hints.AddComponent<platform::Canvas>();
  h.referenceResolution = {1080, 1920};
  h.sortingOrder = m.sortingOrder + 10;
  BuildTapHint(hints, values);
  return out;
}

}  // namespace tarnfell
