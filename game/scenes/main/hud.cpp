#include "game/scenes/main/hud.h"

#include "game/hud/gauges/coin_display.h"
#include "game/hud/gauges/gameplay_ui.h"
#include "game/hud/gauges/player_gauges.h"
#include "game/scenes/common/ui_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
namespace ui = screen_ui;

GameObject& BuildCoins(GameObject& parent, const UiLayout& layout) {
  GameObject& coins = Node(parent, layout, "Coins");
  ui::Panel(coins, layout.Color("veil"));
  ui::Picture(Node(coins, layout, "Coin"), "Sprites/UI/Coin", Color::White());
  GameObject& amount = Node(coins, layout, "CoinDisplay");
  ui::Label(amount, "0", layout.Whole("coinsSize"), true, ui::Colors().ink, platform::TextAnchor::MiddleRight);
  amount.AddComponent<CoinDisplay>().SetPrefix("");  // the coin icon says what it counts
  return coins;
}

// The life bar and its text. The text listens from the start, so that it
// hears the player announce its life; the bar itself shows once the level
// starts.
GameObject& BuildLife(GameObject& parent, const platform::SceneValues& values, const UiLayout& layout) {
  GameObject& life = Node(parent, layout, "Life");
  GameObject& bar = Node(life, layout, "Bar");
  ui::Panel(bar, layout.Color("lifeTrack"));
  auto& fill = ui::Panel(Node(bar, layout, "Fill"), layout.Color("life"));
  fill.type = platform::Image::Type::Filled;
  fill.fillAmount = 1;
  bar.SetActive(false);
  GameObject& text = Node(life, layout, "LifeDisplay");
  ui::Label(text, "", layout.Whole("lifeSize"), true, ui::Colors().ink, platform::TextAnchor::MiddleLeft);
  text.AddComponent<LifeDisplay>();
  auto& gauge = life.AddComponent<PlayerBar>();
  platform::SceneValues::Apply(values.Section("PlayerBar"), static_cast<PlayerBarFields&>(gauge));
  gauge.image = fill;
  return life;
}

// The fire-rate combo, under the pause button.
GameObject& BuildCombo(GameObject& parent, const UiLayout& layout) {
  GameObject& combo = Node(parent, layout, "Combo");
  ui::Panel(combo, layout.Color("veil"));
  ui::Label(Node(combo, layout, "Caption"), "COMBO", layout.Whole("captionSize"), true, ui::Colors().accent);
  GameObject& count = Node(combo, layout, "Count");
  auto& gauge = count.AddComponent<ComboUI>();
  gauge.text = ui::Label(count, "0", layout.Whole("countSize"), true, ui::Colors().ink);
  return combo;
}

// The gauges only show: a touch on them is a touch on the game.
void LetTouchesThrough(GameObject& o) {
  for (platform::Graphic* g : o.GetComponentsInChildren<platform::Graphic>(true)) g->raycastTarget = false;
}

}  // namespace

Hud BuildHud(GameObject& canvas, const platform::SceneValues& values) {
  Hud out;
  const UiLayout layout = UiLayout::Load("hud");
  // The coins stay on screen to the end: the summary pays into them.
  GameObject& coins = BuildCoins(canvas, layout);
  GameObject& life = BuildLife(canvas, values, layout);
  GameObject& overlay = ui::Node(canvas, "Gameplay", ui::Fill());
  GameObject& playing = ui::Node(overlay, "Playing", ui::Fill());
  BuildCombo(playing, layout);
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
