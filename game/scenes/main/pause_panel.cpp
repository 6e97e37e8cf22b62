#include "game/scenes/main/pause_panel.h"

#include <string>

#include "game/scenes/common/fit_on_screen.h"
#include "game/flow/game_manager.h"
#include "game/hud/gauges/coin_display.h"
#include "game/progression/call_reload_scene.h"
#include "game/progression/gun_data.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/upgrade_manager.h"
#include "game/progression/upgrade_ui.h"
#include "game/scenes/common/options_panel.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/common/ui_kit.h"
#include "game/scenes/common/upgrade_row.h"
#include "game/scenes/menu/gun_screen_parts.h"
#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using ui::At;
using Up = UpgradeButton::Upgrades;

GameObject& Button(GameObject& parent, const char* name, const char* text, const platform::RectLayout& at,
                   Color color) {
  GameObject& b = ui::Node(parent, name, at);
  ui::Paint(b, color);
  ui::Caption(ui::Node(b, "Label", ui::Fill()), text, 50, Color(0.08f, 0.08f, 0.1f), true);
  b.AddComponent<platform::Button>();
  return b;
}

}  // namespace

PausePanel BuildPausePanel(GameObject& canvas, const platform::SceneValues& values, const OptionsPanel& options) {
  PausePanel out;
  UpgradeCostFields prices;
  platform::SceneValues::Apply(values.Section("UpgradeButton"), prices);
  const std::vector<int32_t> cost = prices.Costs();

  GameObject& manager = canvas.engine().CreateObject("UpgradeManager");
  auto& upgrades = manager.AddComponent<UpgradeManager>();

  // Under the panel, which covers it while open.
  GameObject& pause = ui::Node(canvas, "Pause", At({0.5f, 1}, {110, 110}, {0, -85}));
  ui::Paint(pause, ui::kPanel);
  ui::Picture(ui::Node(pause, "Icon", ui::Fill(14)), "Sprites/UI/Pause", ui::kInk);
  out.button = &pause;

  // Built active, so that its screen component hears the start and hides it.
  GameObject& panel = ui::Node(canvas, "UpgradePanel", ui::Fill());
  ui::Paint(panel, ui::kDim);
  out.panel = &panel;
  GameObject& card = ui::Node(panel, "Card", At({0.5f, 0.5f}, {940, 1020}));
  ui::Paint(card, ui::kPanel);
  FitsOnScreen(card);
  ui::Paint(ui::Node(card, "Band", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 12}}), ui::kAccent, false);
  ui::Caption(ui::Node(card, "Title", At({0.5f, 1}, {600, 100}, {-120, -75})), "Upgrades", 72, ui::kAccent, true,
            platform::TextAnchor::MiddleLeft);
  GameObject& coins = ui::Node(card, "Coins", At({1, 1}, {300, 80}, {-190, -75}));
  ui::Caption(coins, "$ 0", 52, ui::kInk, true, platform::TextAnchor::MiddleRight);
  coins.AddComponent<CoinDisplay>();

  // The equipped gun's picture and name.
  const GunDataPtr gun = GunData::LoadForId(GunDisplayManger::gunId());
  GameObject& gunIcon = ui::Node(card, "Gun", At({0.5f, 1}, {300, 131}, {-250, -200}));
  auto& icon = ui::Paint(gunIcon, Color::White(), false);
  if (gun) icon.sprite = gun->gunSprite;
  ui::Caption(ui::Node(card, "Gun Name", At({0.5f, 1}, {480, 80}, {170, -200})), gun ? GunTitle(gun->gun) : "", 56,
              ui::kInk, true, platform::TextAnchor::MiddleLeft);

  const Up kinds[] = {Up::Rate, Up::Damage, Up::Ammunition, Up::ReloadSpeed};
  for (int i = 0; i < 4; ++i)
    BuildUpgradeRow(card, kinds[i], cost, At({0.5f, 1}, {860, 140}, {0, -340.0f - 150.0f * static_cast<float>(i)}));

  // The first-purchase hint.
  GameObject& hint = ui::Node(card, "First Purchase Hint", At({0.5f, 1}, {880, 34}, {0, -250}));
  ui::Caption(hint, "Spend your coins on an upgrade", 32, ui::kAccent);
  hint.SetActive(false);

  GameObject& resume = Button(card, "Resume", "Resume", At({0.5f, 0}, {270, 120}, {-295, 90}), ui::kAccent);
  GameObject& more = Button(card, "Options", "Options", At({0.5f, 0}, {270, 120}, {0, 90}), ui::kPanelLight * Color(2, 2, 2));
  GameObject& toMenu = Button(card, "Menu", "Menu", At({0.5f, 0}, {270, 120}, {295, 90}), ui::kPanelLight * Color(2, 2, 2));
  auto& leave = toMenu.AddComponent<CallReloadScene>();

  // On the panel itself: the level's start hides the object that carries it.
  auto& screen = panel.AddComponent<UpgradeUI>();
  screen.toActive.push_back(hint);
  auto& anim = panel.AddComponent<platform::Animator>();
  anim.SetEnabled(false);
  screen.anim = anim;

  const platform::Handle<GameObject> panelHandle = panel;
  const platform::Handle<UpgradeManager> managerHandle = upgrades;
  const platform::Handle<GameObject> optionsHandle = options.root;
  resume.GetComponent<platform::Button>()->onClick.Add(&resume, [panelHandle, managerHandle] {
    if (auto* p = panelHandle.get()) p->SetActive(false);
    if (auto* m = managerHandle.get()) m->SaveUpgrade(false);
  });
  more.GetComponent<platform::Button>()->onClick.Add(&more, [optionsHandle] {
    if (auto* o = optionsHandle.get()) o->SetActive(true);
  });
  // The game stands still while the panel is open: it runs again for the
  // loading screen's move to the menu.
  toMenu.GetComponent<platform::Button>()->onClick.Add(
      &toMenu, [managerHandle, leaveHandle = platform::Handle<CallReloadScene>(leave)] {
        if (auto* m = managerHandle.get()) m->SaveUpgrade(false);
        if (auto* l = leaveHandle.get()) l->Menu();
      });
  auto& pauseButton = pause.AddComponent<platform::Button>();
  pauseButton.onClick.Add(&pause, [panelHandle, managerHandle] {
    if (auto* p = panelHandle.get()) p->SetActive(true);
    if (auto* m = managerHandle.get()) m->SaveUpgrade(true);
  });

  out.resume = resume.GetComponent<platform::Button>();
  out.pauseButton = &pauseButton;
  return out;
}

}  // namespace tarnfell
