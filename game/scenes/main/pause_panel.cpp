/*
 * Builds the pause button and the upgrade panel under the canvas, then wires their clicks. Opening
 * and resuming are a pair: each switches the panel and then tells UpgradeManager, with true to
 * open and false to resume. The clicks run long after this function has returned, so they reach
 * their targets through handles. The pause button is created before the panel, and that order is
 * what lets the panel cover it.
 */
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
#include "game/scenes/common/ui_layout.h"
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
using Up = UpgradeButton::Upgrades;

// The result carries a platform::Button, which is why the wiring further down uses GetComponent on
// it without a null test.
GameObject& Button(GameObject& parent, const UiLayout& layout, const char* name, const char* text, Color color) {
  GameObject& b = Node(parent, layout, name);
  ui::Paint(b, color);
  ui::Caption(ui::Node(b, "Label", ui::Fill()), text, layout.Whole("buttonSize"), layout.Color("buttonInk"), true);
  b.AddComponent<platform::Button>();
  return b;
}

}  // namespace

PausePanel BuildPausePanel(GameObject& canvas, const platform::SceneValues& values, const OptionsPanel& options) {
  PausePanel out;
  const UiLayout layout = UiLayout::Load("pause_panel");
  UpgradeCostFields prices;
  platform::SceneValues::Apply(values.Section("UpgradeButton"), prices);
  // The costs are worked out once, and all four rows are built from the same list.
  const std::vector<int32_t> cost = prices.Costs();

  // The manager is an object of its own rather than a part of the panel, so hiding the panel does
  // not switch it off.
  GameObject& manager = canvas.engine().CreateObject("UpgradeManager");
  auto& upgrades = manager.AddComponent<UpgradeManager>();

  // Under the panel, which covers it while open.
  GameObject& pause = Node(canvas, layout, "Pause");
  ui::Paint(pause, ui::Colors().panel);
  ui::Picture(Node(pause, layout, "Icon"), "Sprites/UI/Pause", ui::Colors().ink);
  out.button = &pause;

  // Built active, so that its screen component hears the start and hides it.
  GameObject& panel = ui::Node(canvas, "UpgradePanel", ui::Fill());
  ui::Paint(panel, ui::kDim);
  out.panel = &panel;
  GameObject& card = Node(panel, layout, "Card");
  ui::Paint(card, ui::Colors().panel);
  // Only the card is fitted to the screen; the dim backdrop behind it already fills the canvas.
  FitsOnScreen(card);
  ui::Paint(Node(card, layout, "Band"), ui::Colors().accent, false);
  ui::Caption(Node(card, layout, "Title"), "Upgrades", layout.Whole("titleSize"), ui::Colors().accent, true,
              platform::TextAnchor::MiddleLeft);
  GameObject& coins = Node(card, layout, "Coins");
  ui::Caption(coins, "$ 0", layout.Whole("coinsSize"), ui::Colors().ink, true, platform::TextAnchor::MiddleRight);
  coins.AddComponent<CoinDisplay>();

  // The equipped gun's picture and name.
  const GunDataPtr gun = GunData::LoadForId(GunDisplayManger::gunId());
  GameObject& gunIcon = Node(card, layout, "Gun");
  auto& icon = ui::Paint(gunIcon, Color::White(), false);
  // The gun's data can be null: the icon then stays without a sprite and the name is left empty,
  // but the panel is still built.
  if (gun) icon.sprite = gun->gunSprite;
  ui::Caption(Node(card, layout, "Gun Name"), gun ? GunTitle(gun->gun) : "", layout.Whole("gunNameSize"), ui::Colors().ink,
              true, platform::TextAnchor::MiddleLeft);

  // The rows one under another, from the first row's box down.
  platform::RectLayout row = layout.Box("First Row");
  // The box is moved after each row is built. With a first row at y = -200 and a rowStep of 100,
  // for example, the rows land at -200, -300, -400 and -500, in the order of this list.
  for (Up kind : {Up::Rate, Up::Damage, Up::Ammunition, Up::ReloadSpeed}) {
    BuildUpgradeRow(card, kind, cost, row);
    row.anchoredPosition.y -= layout.Number("rowStep");
  }

  // The first-purchase hint.
  GameObject& hint = Node(card, layout, "First Purchase Hint");
  ui::Caption(hint, "Spend your coins on an upgrade", layout.Whole("hintSize"), ui::Colors().accent);
  // The hint starts hidden, and UpgradeUI receives it in toActive below.
  hint.SetActive(false);

  GameObject& resume = Button(card, layout, "Resume", "Resume", ui::Colors().accent);
  GameObject& more = Button(card, layout, "Options", "Options", layout.Color("lightButton"));
  GameObject& toMenu = Button(card, layout, "Menu", "Menu", layout.Color("lightButton"));
  auto& leave = toMenu.AddComponent<CallReloadScene>();

  // On the panel itself: the level's start hides the object that carries it.
  auto& screen = panel.AddComponent<UpgradeUI>();
  screen.toActive.push_back(hint);
  auto& anim = panel.AddComponent<platform::Animator>();
  // The animator is switched off as soon as it is added, so it does not run on its own when the
  // panel wakes.
  anim.SetEnabled(false);
  screen.anim = anim;

  // A handle gives null once its object is gone, so each click tests what it gets. A plain
  // reference would be left dangling if, say, the manager went before the button.
  const platform::Handle<GameObject> panelHandle = panel;
  const platform::Handle<UpgradeManager> managerHandle = upgrades;
  const platform::Handle<GameObject> optionsHandle = options.root;
  resume.GetComponent<platform::Button>()->onClick.Add(&resume, [panelHandle, managerHandle] {
    if (auto* p = panelHandle.get()) p->SetActive(false);
    if (auto* m = managerHandle.get()) m->SaveUpgrade(false);
  });
  // This neither hides the panel nor calls SaveUpgrade, so the game stays still and the panel is
  // there again when the options close.
  more.GetComponent<platform::Button>()->onClick.Add(&more, [optionsHandle] {
    if (auto* o = optionsHandle.get()) o->SetActive(true);
  });
  // The game stands still while the panel is open: it runs again for the
  // loading screen's move to the menu.
  toMenu.GetComponent<platform::Button>()->onClick.Add(
      &toMenu, [managerHandle, leaveHandle = platform::Handle<CallReloadScene>(leave)] {
        // The manager is told first, so that time is running before Menu starts the move.
        if (auto* m = managerHandle.get()) m->SaveUpgrade(false);
        if (auto* l = leaveHandle.get()) l->Menu();
      });
  auto& pauseButton = pause.AddComponent<platform::Button>();
  pauseButton.onClick.Add(&pause, [panelHandle, managerHandle] {
    if (auto* p = panelHandle.get()) p->SetActive(true);
    if (auto* m = managerHandle.get()) m->SaveUpgrade(true);
  });

  // These are plain pointers to objects and components that the engine owns; they must not be used
  // after the canvas's objects are destroyed.
  out.resume = resume.GetComponent<platform::Button>();
  out.pauseButton = &pauseButton;
  return out;
}

}  // namespace tarnfell
