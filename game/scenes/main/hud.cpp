#include "game/scenes/main/hud.h"

#include "game/hud/gauges/coin_display.h"
#include "game/hud/gauges/gameplay_ui.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;

void BuildCoins(GameObject& parent) {
  GameObject& coins = screen_ui::Node(parent, "Coins", screen_ui::At({1, 1}, {300, 96}, {-28, -36}, {1, 1}));
  screen_ui::Panel(coins, Color(0.02f, 0.04f, 0.08f, 0.55f));
  screen_ui::Panel(screen_ui::Node(coins, "Chip", screen_ui::At({0, 0.5f}, {56, 56}, {22, 0}, {0, 0.5f})),
                   Color(1.0f, 0.78f, 0.2f));
  GameObject& amount = screen_ui::Node(coins, "CoinDisplay", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {36, 0}, {-92, 0}});
  screen_ui::Label(amount, "$ 0", 50, true, screen_ui::kInk, platform::TextAnchor::MiddleRight);
  amount.AddComponent<CoinDisplay>();
}

}  // namespace

Hud BuildHud(GameObject& canvas, const platform::SceneValues& /*values*/) {
  Hud out;
  // The coins stay on screen to the end: the summary pays into them.
  BuildCoins(canvas);
  GameObject& overlay = screen_ui::Node(canvas, "Gameplay", screen_ui::Fill());
  GameObject& playing = screen_ui::Node(overlay, "Playing", screen_ui::Fill());
  playing.SetActive(false);
  overlay.AddComponent<GameplayUI>();
  out.overlay = overlay;
  out.playing = playing;
  return out;
}

}  // namespace tarnfell
