#include "game/scenes/main/hud.h"

#include "game/hud/gauges/coin_display.h"
#include "game/hud/gauges/gameplay_ui.h"
#include "game/hud/gauges/player_gauges.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
namespace ui = screen_ui;

constexpr Color kLife{0.3f, 0.85f, 0.42f};

GameObject& BuildCoins(GameObject& parent) {
  GameObject& coins = ui::Node(parent, "Coins", ui::At({0, 1}, {300, 90}, {28, -150}, {0, 1}));
  ui::Panel(coins, Color(0.02f, 0.04f, 0.08f, 0.55f));
  ui::Picture(ui::Node(coins, "Coin", ui::At({0, 0.5f}, {64, 64}, {14, 0}, {0, 0.5f})), "Sprites/UI/Coin",
              Color::White());
  GameObject& amount = ui::Node(coins, "CoinDisplay", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {34, 0}, {-88, 0}});
  ui::Label(amount, "0", 48, true, ui::kInk, platform::TextAnchor::MiddleRight);
  amount.AddComponent<CoinDisplay>().SetPrefix("");  // the coin icon says what it counts
  return coins;
}

// The life bar and its text. The text listens from the start, so that it
// hears the player announce its life; the bar itself shows once the level
// starts.
GameObject& BuildLife(GameObject& parent, const platform::SceneValues& values) {
  GameObject& life = ui::Node(parent, "Life", ui::At({0, 1}, {440, 100}, {28, -36}, {0, 1}));
  GameObject& bar = ui::Node(life, "Bar", ui::At({0, 0}, {440, 36}, {0, 0}, {0, 0}));
  ui::Panel(bar, Color(0.02f, 0.04f, 0.08f, 0.6f));
  auto& fill = ui::Panel(ui::Node(bar, "Fill", ui::Fill(4)), kLife);
  fill.type = platform::Image::Type::Filled;
  fill.fillAmount = 1;
  bar.SetActive(false);
  GameObject& text = ui::Node(life, "LifeDisplay", ui::At({0, 1}, {440, 56}, {0, 0}, {0, 1}));
  ui::Label(text, "", 42, true, ui::kInk, platform::TextAnchor::MiddleLeft);
  text.AddComponent<LifeDisplay>();
  auto& gauge = life.AddComponent<PlayerBar>();
  platform::SceneValues::Apply(values.Section("PlayerBar"), static_cast<PlayerBarFields&>(gauge));
  gauge.image = fill;
  return life;
}

// The fire-rate combo, under the pause button.
GameObject& BuildCombo(GameObject& parent) {
  GameObject& combo = ui::Node(parent, "Combo", ui::At({1, 1}, {220, 120}, {-30, -180}, {1, 1}));
  ui::Panel(combo, Color(0.02f, 0.04f, 0.08f, 0.55f));
  ui::Label(ui::Node(combo, "Caption", ui::At({0.5f, 1}, {220, 40}, {0, -26})), "COMBO", 30, true, ui::kAccent);
  GameObject& count = ui::Node(combo, "Count", ui::At({0.5f, 0}, {220, 80}, {0, 42}));
  auto& gauge = count.AddComponent<ComboUI>();
  gauge.text = ui::Label(count, "0", 60, true, ui::kInk);
  return combo;
}

// The gauges only show: a touch on them is a touch on the game.
void LetTouchesThrough(GameObject& o) {
  for (platform::Graphic* g : o.GetComponentsInChildren<platform::Graphic>(true)) g->raycastTarget = false;
}

}  // namespace

Hud BuildHud(GameObject& canvas, const platform::SceneValues& values) {
  Hud out;
  // The coins stay on screen to the end: the summary pays into them.
  GameObject& coins = BuildCoins(canvas);
  GameObject& life = BuildLife(canvas, values);
  GameObject& overlay = ui::Node(canvas, "Gameplay", ui::Fill());
  GameObject& playing = ui::Node(overlay, "Playing", ui::Fill());
  BuildCombo(playing);
  playing.SetActive(false);
  overlay.AddComponent<GameplayUI>().toDisable = {life, playing};
  LetTouchesThrough(coins);
  LetTouchesThrough(life);
  LetTouchesThrough(overlay);
  out.overlay = overlay;
  out.playing = playing;
  return out;
}

}  // namespace tarnfell
