/*
 * Builds one upgrade row with two alternative faces under the same row object: "Content" with the
 * level and the buy button, and "NotSold" with a dimmed name and a dash. Positions, text sizes and
 * some colours come from the "upgrade_row" layout, the rest from the shared palette. The buy
 * button's parts are made inside a build function, so its components wake with their fields set.
 * At the end exactly one face is switched on for the stored gun.
 */
#include "game/scenes/common/upgrade_row.h"

#include <string>

#include "game/flow/game_manager.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/tap_hint.h"
#include "game/progression/upgrade_button_check.h"
#include "game/scenes/common/ui_kit.h"
#include "game/scenes/common/ui_layout.h"
#include "platform/ui/button.h"
#include "platform/settings/settings.h"
#include "platform/ui/image.h"

namespace tarnfell {

using platform::GameObject;

const char* UpgradeTitle(UpgradeButton::Upgrades kind) {
  switch (kind) {
    case UpgradeButton::Upgrades::Rate: return "Fire rate";
    case UpgradeButton::Upgrades::Damage: return "Damage";
    case UpgradeButton::Upgrades::Ammunition: return "Ammunition";
    case UpgradeButton::Upgrades::ReloadSpeed: return "Reload speed";
  }
  // Reached only by a value outside the enumerators; leaving out a default case lets the compiler
  // warn when a new kind has no title.
  return "";
}

UpgradeRow BuildUpgradeRow(GameObject& parent, UpgradeButton::Upgrades kind, std::vector<int32_t> cost,
                           const platform::RectLayout& layout) {
  UpgradeRow out;
  const UiLayout look = UiLayout::Load("upgrade_row");
  GameObject& row = ui::Node(parent, std::string("Row ") + std::string(UpgradeButton::UpgradeName(kind)), layout);
  row.AddComponent<UpgradeButtonCheck>().upgrade = kind;
  out.row = &row;

  // Has to be created before "NotSold": the content is expected to be the row's first child.
  GameObject& content = ui::Node(row, "Content", ui::Fill());
  ui::Paint(content, ui::Colors().panelLight, false);
  const std::string icon = std::string("Sprites/Upgrades/") + std::string(UpgradeButton::UpgradeName(kind));
  ui::Picture(Node(content, look, "Icon"), icon, ui::Colors().accent);
  // Wide enough for "Reload speed" on one line when a card is shrunk to fit.
  ui::Caption(Node(content, look, "Name"), UpgradeTitle(kind), look.Whole("nameSize"), ui::Colors().ink, true,
              platform::TextAnchor::MiddleLeft);
  platform::Text& level = ui::Caption(Node(content, look, "Level"), "Level 1", look.Whole("levelSize"),
                                      look.Color("levelInk"), false, platform::TextAnchor::MiddleLeft);

  // The box is looked up by hand because the Node that takes a layout has no build function. The
  // lambda captures locals by reference, moves cost out and sets out.button, so it must run once,
  // before this call returns.
  GameObject& buy = ui::Node(content, "Buy", look.Box("Buy"), [&](GameObject& o) {
    // Shown only while the button can be used.
    GameObject& glow = Node(o, look, "CanUpgrade");
    ui::Paint(glow, look.Color("glow"), false);
    auto& face = ui::Paint(ui::Node(o, "Face", ui::Fill()), ui::Colors().accent, false);
    platform::Text& price =
        ui::Caption(ui::Node(o, "Price", ui::Fill()), "$ 0", look.Whole("priceSize"), look.Color("priceInk"), true);
    ui::Paint(o, platform::Color::Clear());  // takes the press
    auto& button = o.AddComponent<platform::Button>();
    // The face is the button's target graphic, while the clear image on the button's own object
    // takes the press; the glow and the face let touches through.
    button.targetGraphic = face;
    auto& b = o.AddComponent<UpgradeButton>();
    b.upgrade = kind;
    b.cost = std::move(cost);
    b.levelText = level;
    b.custText = price;
    b.canUpgradeObj = glow;
    button.onClick.Add(&b, &UpgradeButton::Upgrade);
    out.button = &b;
    // Holds a Handle and not the reference, so a call after the button is gone returns an empty
    // text. Level, price and coins are read when the message is asked for, so the reason fits the
    // state at that moment. The size of cost stands for the number of levels on sale.
    o.AddComponent<RefusedTapHint>().message = [self = platform::Handle<UpgradeButton>(b)]() -> std::string {
      const UpgradeButton* u = self.get();
      if (!u) return {};
      return UpgradeRefusal(UpgradeButton::GetLevel(u->gun, u->upgrade), static_cast<int>(u->cost.size()),
                            u->currentCust, platform::Settings().GetInt(std::string(GameManager::coinKey), 0));
    };
  });
  (void)buy;

  // In the content's place for a gun that does not sell this upgrade: the
  // row dimmed, named, with "-" where the price would be.
  GameObject& unsold = ui::Node(row, "NotSold", ui::Fill());
  ui::Paint(unsold, look.Color("unsold"), false);
  ui::Picture(Node(unsold, look, "Icon"), icon, look.Color("unsoldIcon")).raycastTarget = false;
  // The object is called "Name" but its box is "Unsold Name", since "Name" is already the box of
  // the content's label; hence the explicit lookup.
  ui::Caption(ui::Node(unsold, "Name", look.Box("Unsold Name")), UpgradeTitle(kind), look.Whole("nameSize"),
              look.Color("unsoldInk"), true, platform::TextAnchor::MiddleLeft);
  ui::Caption(Node(unsold, look, "None"), "-", look.Whole("nameSize"), look.Color("unsoldInk"), true);
  // Authored for the stored gun; the holder's OnSetGun keeps it right after.
  const bool sold = GunDisplayManger::gunId() == static_cast<int>(Gun::AR) || kind == UpgradeButton::Upgrades::Rate ||
                    kind == UpgradeButton::Upgrades::Damage;
  // Gun::AR sells all kinds, other guns only Rate and Damage. For another gun an Ammunition row
  // therefore starts with the content off and the dash showing, while its Damage row starts with
  // the content on.
  content.SetActive(sold);
  unsold.SetActive(!sold);
  return out;
}

}  // namespace tarnfell
