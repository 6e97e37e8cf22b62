#include "game/scenes/menu/menu_overlay.h"

#include "game/hud/gauges/coin_display.h"
#include "game/progression/call_reload_scene.h"
#include "game/progression/level_map.h"
#include "game/progression/tweening_button_scale_on_click.h"
#include "game/scenes/common/aspect_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/menu/map_complete.h"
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

void BuildTopBar(GameObject& canvas, const platform::SceneValues& values, MenuOverlay& out) {
  GameObject& bar = screen_ui::Node(canvas, "TopBar", screen_ui::Band(1, 170));
  screen_ui::Panel(bar, Color(0.04f, 0.06f, 0.1f, 0.82f));
  screen_ui::Panel(screen_ui::Node(bar, "Edge", screen_ui::Band(0, 5)), screen_ui::kAccent.WithAlpha(0.8f));
  out.topBar = bar;

  // The next level to play, read at start.
  GameObject& level = screen_ui::Node(bar, "Level", screen_ui::At({0.5f, 0.5f}, {320, 160}));
  screen_ui::Label(screen_ui::Node(level, "Caption", screen_ui::At({0.5f, 1}, {320, 50}, {0, -26})), "LEVEL", 34, true, screen_ui::kMuted);
  GameObject& number = screen_ui::Node(level, "Number", screen_ui::At({0.5f, 0}, {320, 100}, {0, 52}));
  screen_ui::Label(number, "", 84, true, screen_ui::kInk);
  number.AddComponent<LevelDisplay>().offset = values.Section("LevelDisplay").Get("offset", 1);

  GameObject& coins = screen_ui::Node(bar, "Coins", screen_ui::At({1, 0.5f}, {300, 96}, {-30, 0}, {1, 0.5f}));
  screen_ui::Panel(coins, Color(0, 0, 0, 0.45f));
  screen_ui::Panel(screen_ui::Node(coins, "Chip", screen_ui::At({0, 0.5f}, {56, 56}, {22, 0}, {0, 0.5f})), Color(1.0f, 0.78f, 0.2f));
  GameObject& amount = screen_ui::Node(coins, "CoinDisplay", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {36, 0}, {-92, 0}});
  screen_ui::Label(amount, "$ 0", 50, true, screen_ui::kInk, platform::TextAnchor::MiddleRight);
  amount.AddComponent<CoinDisplay>();
}

}  // namespace

MenuOverlay BuildMenuOverlay(platform::Engine& engine, const platform::SceneValues& values) {
  MenuOverlay out;
  out.bannerHeight = values.Section("layout").Get("bannerHeight", 150.0f);
  GameObject& canvas = engine.CreateObject("MenuCanvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  c.referenceResolution = {1080, 1920};
  c.sortingOrder = 10;
  out.canvas = canvas;
  BuildTopBar(canvas, values, out);

  out.identityPanel = screen_ui::Node(canvas, "IdentityPanel", screen_ui::At({0, 1}, {460, 150}, {24, -190}, {0, 1}));

  const float bottom = out.bannerHeight + 40;
  GameObject& play = screen_ui::Node(canvas, "Play", {});
  Responsive(play, screen_ui::At({0.5f, 0}, {640, 200}, {0, bottom}, {0.5f, 0}),
             screen_ui::At({1, 0}, {560, 190}, {-60, bottom}, {1, 0}));
  auto& button = screen_ui::TextButton(play, "PLAY", 96, screen_ui::kAccent);
  play.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
  auto& actions = play.AddComponent<CallReloadScene>();
  button.onClick.Add(&actions, &CallReloadScene::Play);
  screen_ui::Panel(screen_ui::Node(play, "Shade", screen_ui::Band(0, 14)), Color(0, 0, 0, 0.22f));
  button.colors.disabled = Color(0.75f, 0.75f, 0.75f, 1.0f);
  out.play = play;

  GameObject& banner = screen_ui::Node(canvas, "AllClear", screen_ui::At({0.5f, 1}, {860, 250}, {0, -200}, {0.5f, 1}));
  screen_ui::Panel(banner, Color(0.04f, 0.06f, 0.1f, 0.8f));
  screen_ui::Panel(screen_ui::Node(banner, "Edge", screen_ui::Band(1, 8)), screen_ui::kAccent);
  screen_ui::Label(screen_ui::Node(banner, "Title", screen_ui::At({0.5f, 0.5f}, {840, 120}, {0, 30})), "ALL SEAS CLEAR", 90, true,
            screen_ui::kAccent);
  screen_ui::Label(screen_ui::Node(banner, "Line", screen_ui::At({0.5f, 0.5f}, {840, 70}, {0, -60})), "Every level of the map is won",
            46, false, screen_ui::kInk);
  banner.SetActive(false);
  auto& complete = canvas.AddComponent<MapComplete>();
  complete.play = button;
  complete.playLabel = play.transform().Find("Label")->gameObject().GetComponent<platform::Text>();
  complete.banner = banner;

  // A first launch skips the menu: this covers it until "Main" is loaded.
  GameObject& cover = screen_ui::Node(canvas, "FirstLaunch", screen_ui::Fill());
  screen_ui::Panel(cover, Color(0.04f, 0.06f, 0.1f));
  screen_ui::Label(screen_ui::Node(cover, "Title", screen_ui::At({0.5f, 0.5f}, {900, 200}, {0, 80})), "TARNFELL", 140, true, screen_ui::kAccent);
  screen_ui::Label(screen_ui::Node(cover, "Line", screen_ui::At({0.5f, 0.5f}, {900, 80}, {0, -40})), "Your first patrol", 48, false,
            screen_ui::kMuted);
  cover.SetActive(false);
  out.firstLaunchCover = cover;
  return out;
}

}  // namespace tarnfell
