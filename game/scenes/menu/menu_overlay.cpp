/*
 * Assembles the menu's screen-space interface on three canvases: the permanent controls, the
 * screens that open over them, and the tap hint on top. Sizes, positions and many of the colours
 * come from the "menu" layout, while prices, level limits and the banner height come from the
 * scene values. The pieces are built in dependency order, since later steps wire up buttons and
 * objects made by earlier ones. What other code needs to reach is handed back in a MenuOverlay.
 */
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
#include "game/scenes/common/ui_layout.h"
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
  // The click holds a handle, not a reference, and looks the target up each time, so a click after
  // the target is gone does nothing.
  button.onClick.Add(&button, [t = platform::Handle<GameObject>(target)] {
    if (auto* o = t.get()) o->SetActive(true);
  });
}

// The box `name` of the layout with its offset counted up from `bottom`.
platform::RectLayout Above(const UiLayout& layout, const std::string& name, float bottom) {
  // Works on its own copy of the box, so the same layout entry can be raised again. A box at y 20
  // with a bottom of 100 ends up at y 120.
  platform::RectLayout box = layout.Box(name);
  box.anchoredPosition.y += bottom;
  return box;
}

// Fills in out.topBar and out.options. The options button gets its click action later, in
// BuildMenuOverlay, because the panel it opens does not exist yet.
void BuildTopBar(GameObject& canvas, const platform::SceneValues& values, const UiLayout& layout, MenuOverlay& out) {
  GameObject& bar = Node(canvas, layout, "TopBar");
  ui::Panel(bar, layout.Color("topBar"));
  ui::Panel(Node(bar, layout, "Edge"), layout.Color("edge"));
  out.topBar = bar;

  GameObject& options = Node(bar, layout, "Options");
  ui::Panel(options, ui::Colors().panelLight);
  // The gear lies on top of the button's panel; as it is no raycast target, a tap on it reaches
  // the button.
  ui::Picture(Node(options, layout, "Gear"), "Sprites/UI/Gear", ui::Colors().ink).raycastTarget = false;
  out.options = options.AddComponent<platform::Button>();
  options.AddComponent<tweening_components::TweeningButtonScaleOnClick>();

  // The next level to play, read at start.
  GameObject& level = Node(bar, layout, "Level");
  ui::Label(ui::Node(level, "Caption", layout.Box("Level Caption")), "LEVEL", layout.Whole("captionSize"), true,
            ui::Colors().muted);
  GameObject& number = Node(level, layout, "Number");
  ui::Label(number, "", layout.Whole("numberSize"), true, ui::Colors().ink);
  auto& display = number.AddComponent<LevelDisplay>();
  LevelDisplayFields shown;
  platform::SceneValues::Apply(values.Section("LevelDisplay"), shown);
  // The cap is read from the "MenuUI" section, not from the display's own, so the number shown and
  // the menu share one limit.
  MenuUIFields menu;
  platform::SceneValues::Apply(values.Section("MenuUI"), menu);
  display.offset = shown.offset;
  display.maxLevel = menu.maxLevel;

  GameObject& coins = Node(bar, layout, "Coins");
  ui::Panel(coins, layout.Color("coins"));
  ui::Picture(Node(coins, layout, "Coin"), "Sprites/UI/Coin", Color::White()).raycastTarget = false;
  GameObject& amount = Node(coins, layout, "CoinDisplay");
  ui::Label(amount, "0", layout.Whole("coinsSize"), true, ui::Colors().ink, platform::TextAnchor::MiddleRight);
  amount.AddComponent<CoinDisplay>().SetPrefix("");  // the coin icon says what it counts
}

// The upgrades every gun has, under the map: so their prices are on screen
// when Play sets the next reward base. All four are on the gun screen.
void BuildUpgrades(GameObject& canvas, const platform::SceneValues& values, const UiLayout& layout, float bottom) {
  // The node starts with an empty layout because Responsive is given one for each orientation.
  // Only the landscape one is scaled.
  GameObject& strip = ui::Node(canvas, "Upgrades", {});
  Responsive(strip, Above(layout, "Upgrades portrait", bottom), Above(layout, "Upgrades landscape", bottom),
             layout.Number("upgradesLandscapeScale"));
  UpgradeCostFields prices;
  platform::SceneValues::Apply(values.Section("UpgradeButton"), prices);
  // One price list serves both rows, so rate and damage cost the same at equal steps.
  const std::vector<int32_t> cost = prices.Costs();
  BuildUpgradeRow(strip, UpgradeButton::Upgrades::Rate, cost, layout.Box("Rate Row"));
  BuildUpgradeRow(strip, UpgradeButton::Upgrades::Damage, cost, layout.Box("Damage Row"));
}

}  // namespace

// Expects the sections "layout", "LevelDisplay", "MenuUI" and "UpgradeButton" in the values,
// besides what the builders called from here read themselves.
MenuOverlay BuildMenuOverlay(platform::Engine& engine, const platform::SceneValues& values) {
  MenuOverlay out;
  const UiLayout layout = UiLayout::Load("menu");
  BannerFields clear;
  platform::SceneValues::Apply(values.Section("layout"), clear);
  MenuModalFields modal;
  // The same section is applied twice, once for the banner's fields and once for the modal ones.
  platform::SceneValues::Apply(values.Section("layout"), modal);
  out.bannerHeight = clear.bannerHeight;
  GameObject& canvas = engine.CreateObject("MenuCanvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  // All three canvases use this reference size, so a length from the layout means the same on each
  // of them.
  const Vec2 reference{layout.Number("referenceWidth"), layout.Number("referenceHeight")};
  c.referenceResolution = reference;
  c.sortingOrder = layout.Whole("sortingOrder");
  out.canvas = canvas;
  BuildTopBar(canvas, values, layout, out);

  // Nothing is put inside this node here; it marks out a place and is handed back for it.
  GameObject& identity = ui::Node(canvas, "IdentityPanel", {});
  // Portrait: narrow enough to leave a gap beside the next-gun card on a 9:21 screen.
  const platform::RectLayout identityBox = layout.Box("IdentityPanel portrait");
  Responsive(identity, identityBox, layout.Box("IdentityPanel landscape"));
  out.identityPanel = identity;

  // Everything along the lower edge counts up from here, so a change of banner height moves the
  // upgrades, the map view, Guns and Play together.
  const float bottom = out.bannerHeight + layout.Number("bannerGap");
  BuildUpgrades(canvas, values, layout, bottom);

  // Portrait: between the upgrades and the cards under the top bar;
  // landscape: between the upgrades and the cards, across the screen.
  GameObject& view = ui::Node(canvas, "MapView", {});
  const platform::RectLayout up = layout.Box("Upgrades portrait"), side = layout.Box("Upgrades landscape");
  const float gap = layout.Number("mapGap"), inset = layout.Number("mapInset");
  // Height of the strip's upper edge plus the gap: bottom 100, offset 20, height 80 and gap 10
  // give 210. This holds for a box placed by its lower edge.
  const float portraitLow = bottom + up.anchoredPosition.y + up.sizeDelta.y + gap;
  // The strip is drawn scaled in landscape, so its height is scaled here too, but its offset is
  // not: a height of 80 at scale 0.5 adds 40.
  const float landscapeLow =
      bottom + side.anchoredPosition.y + layout.Number("upgradesLandscapeScale") * side.sizeDelta.y + gap;
  // Distance from the top of the screen down to below the card. The offset is negative under a top
  // anchor, hence the sign: offset -120, height 90 and gap 10 give 220. Both orientations use this
  // value, so changing the portrait box also moves the landscape view.
  const float high = -identityBox.anchoredPosition.y + identityBox.sizeDelta.y + gap;
  // The view stretches over the whole canvas, then shrinks by both margins and shifts by half
  // their difference. With 210 below and 220 above it is 430 shorter and sits 5 lower, which puts
  // its edges exactly at those margins.
  Responsive(view, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (portraitLow - high) / 2}, {-inset, -(portraitLow + high)}},
             {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (landscapeLow - high) / 2}, {-inset, -(landscapeLow + high)}});
  out.mapView = view;

  GameObject& guns = ui::Node(canvas, "Guns", {});
  Responsive(guns, Above(layout, "Guns portrait", bottom), Above(layout, "Guns landscape", bottom));
  auto& gunsButton = ui::TextButton(guns, "GUNS", layout.Whole("gunsSize"), ui::Colors().panelLight, ui::Colors().ink);
  guns.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  out.guns = guns;

  GameObject& play = ui::Node(canvas, "Play", {});
  Responsive(play, Above(layout, "Play portrait", bottom), Above(layout, "Play landscape", bottom));
  auto& button = ui::TextButton(play, "PLAY", layout.Whole("playSize"), ui::Colors().accent);
  play.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  auto& actions = play.AddComponent<CallReloadScene>();
  button.onClick.Add(&actions, &CallReloadScene::Play);
  ui::Panel(Node(play, layout, "Shade"), layout.Color("playShade"));
  button.colors.disabled = layout.Color("playDisabled");
  out.play = play;

  // Takes the Guns object, so it has to come after that button is made.
  BuildGunProgress(canvas, values, guns);

  GameObject& banner = Node(canvas, layout, "AllClear");
  ui::Panel(banner, layout.Color("allClear"));
  ui::Panel(ui::Node(banner, "Edge", layout.Box("AllClear Edge")), ui::Colors().accent);
  ui::Label(ui::Node(banner, "Title", layout.Box("AllClear Title")), "ALL SEAS CLEAR", layout.Whole("allClearTitleSize"),
            true, ui::Colors().accent);
  ui::Label(ui::Node(banner, "Line", layout.Box("AllClear Line")), "Every level of the map is won",
            layout.Whole("allClearLineSize"), false, ui::Colors().ink);
  banner.SetActive(false);
  // Sits on the canvas, which stays active, and not on the banner, which is switched off just
  // above and which this component has to switch on.
  auto& complete = canvas.AddComponent<MapComplete>();
  complete.play = button;
  // Relies on TextButton having put a child called "Label" under Play; renaming that child breaks
  // this lookup.
  complete.playLabel = play.transform().Find("Label")->gameObject().GetComponent<platform::Text>();
  complete.banner = banner;
  complete.clearFontSize = layout.Whole("clearFontSize");  // "ALL CLEAR" on one line inside the button

  // The screens that open over the menu sit on a canvas above the identity
  // panel's.
  GameObject& modals = engine.CreateObject("MenuModals");
  auto& m = modals.AddComponent<platform::Canvas>();
  m.referenceResolution = reference;
  m.sortingOrder = modal.modalSortingOrder;
  GameObject& gunScreen = BuildGunScreen(modals, values);
  Opens(gunsButton, gunScreen);
  out.gunScreen = gunScreen;
  const OptionsPanel options = BuildOptionsPanel(modals, values);
  // Needs the button that BuildTopBar stored in the result, so the top bar must be built first.
  Opens(*out.options, *options.root);
  out.optionsPanel = *options.root;
  // The back key closes the screen on top: the options, then the gun screen.
  auto& back = modals.AddComponent<BackKey>();
  // Each entry pairs a screen with the button that closes it. The gun screen's button is found by
  // the path Card, Close, so those two names must stay as they are in BuildGunScreen.
  back.layers = {{*options.root, *options.close},
                 {gunScreen, gunScreen.transform().Find("Card")->Find("Close")->gameObject().GetComponent<platform::Button>()}};

  // A first launch skips the menu: this covers it until "Main" is loaded.
  GameObject& cover = ui::Node(modals, "FirstLaunch", ui::Fill());
  ui::Panel(cover, layout.Color("cover"));
  ui::Label(ui::Node(cover, "Title", layout.Box("Cover Title")), "TARNFELL", layout.Whole("coverTitleSize"), true,
            ui::Colors().accent);
  ui::Label(ui::Node(cover, "Line", layout.Box("Cover Line")), "Your first patrol", layout.Whole("coverLineSize"), false,
            ui::Colors().muted);
  // Built hidden and returned, so that the caller decides when to show it.
  cover.SetActive(false);
  out.firstLaunchCover = cover;

  // Why a tapped control cannot be used, over everything else.
  GameObject& hints = engine.CreateObject("MenuHint");
  auto& h = hints.AddComponent<platform::Canvas>();
  h.referenceResolution = reference;
  // Counted from the modal canvas, so the hint moves up with it: an order of 50 and a step of 10
  // give 60. The step must stay positive to keep the hint on top.
  h.sortingOrder = m.sortingOrder + layout.Whole("hintsAboveModals");
  BuildTapHint(hints, values);
  return out;
}

}  // namespace tarnfell
