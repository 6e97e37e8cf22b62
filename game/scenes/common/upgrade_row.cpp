#include "game/scenes/common/upgrade_row.h"

#include <string>

#include "game/flow/game_manager.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/tap_hint.h"
#include "game/progression/upgrade_button_check.h"
#include "game/scenes/common/ui_kit.h"
#include "platform/ui/button.h"
#include "platform/settings/settings.h"
#include "platform/ui/image.h"

namespace tarnfell {

using platform::GameObject;
using ui::At;

const char* UpgradeTitle(UpgradeButton::Upgrades kind) {
  switch (kind) {
    case UpgradeButton::Upgrades::Rate: return "Fire rate";
    case UpgradeButton::Upgrades::Damage: return "Damage";
    case UpgradeButton::Upgrades::Ammunition: return "Ammunition";
    case UpgradeButton::Upgrades::ReloadSpeed: return "Reload speed";
  }
  return "";
}

UpgradeRow BuildUpgradeRow(GameObject& parent, UpgradeButton::Upgrades kind, std::vector<int32_t> cost,
                           const platform::RectLayout& layout) {
  UpgradeRow out;
  GameObject& row = ui::Node(parent, std::string("Row ") + std::string(UpgradeButton::UpgradeName(kind)), layout);
  row.AddComponent<UpgradeButtonCheck>().upgrade = kind;
  out.row = &row;

  GameObject& content = ui::Node(row, "Content", ui::Fill());
  ui::Paint(content, ui::kPanelLight, false);
  ui::Picture(ui::Node(content, "Icon", At({0, 0.5f}, {96, 96}, {70, 0})), std::string("Sprites/Upgrades/") +
                                                                               std::string(UpgradeButton::UpgradeName(kind)),
              ui::kAccent);
  // Wide enough for "Reload speed" on one line when a card is shrunk to fit.
  ui::Caption(ui::Node(content, "Name", At({0, 0.5f}, {420, 60}, {340, 22})), UpgradeTitle(kind), 44, ui::kInk, true,
            platform::TextAnchor::MiddleLeft);
  platform::Text& level = ui::Caption(ui::Node(content, "Level", At({0, 0.5f}, {420, 50}, {340, -30})), "Level 1", 36,
                                    ui::kInk * platform::Color(1, 1, 1, 0.7f), false, platform::TextAnchor::MiddleLeft);

  GameObject& buy = ui::Node(content, "Buy", At({1, 0.5f}, {250, 110}, {-145, 0}), [&](GameObject& o) {
    // Shown only while the button can be used.
    GameObject& glow = ui::Node(o, "CanUpgrade", ui::Fill(-6));
    ui::Paint(glow, ui::kAccent * platform::Color(1, 1, 1, 0.45f), false);
    auto& face = ui::Paint(ui::Node(o, "Face", ui::Fill()), ui::kAccent, false);
    platform::Text& price = ui::Caption(ui::Node(o, "Price", ui::Fill()), "$ 0", 44, platform::Color(0.08f, 0.08f, 0.1f), true);
    ui::Paint(o, platform::Color::Clear());  // takes the press
    auto& button = o.AddComponent<platform::Button>();
    button.targetGraphic = face;
    auto& b = o.AddComponent<UpgradeButton>();
    b.upgrade = kind;
    b.cost = std::move(cost);
    b.levelText = level;
    b.custText = price;
    b.canUpgradeObj = glow;
    button.onClick.Add(&b, &UpgradeButton::Upgrade);
    out.button = &b;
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
  const platform::Color dim(1, 1, 1, 0.45f);
  ui::Paint(unsold, ui::kPanelLight * platform::Color(1, 1, 1, 0.6f), false);
  ui::Picture(ui::Node(unsold, "Icon", At({0, 0.5f}, {96, 96}, {70, 0})),
              std::string("Sprites/Upgrades/") + std::string(UpgradeButton::UpgradeName(kind)), ui::kAccent * dim)
      .raycastTarget = false;
  ui::Caption(ui::Node(unsold, "Name", At({0, 0.5f}, {340, 60}, {300, 0})), UpgradeTitle(kind), 44, ui::kInk * dim,
              true, platform::TextAnchor::MiddleLeft);
  ui::Caption(ui::Node(unsold, "None", At({1, 0.5f}, {250, 110}, {-145, 0})), "-", 44, ui::kInk * dim, true);
  // Authored for the stored gun; the holder's OnSetGun keeps it right after.
  const bool sold = GunDisplayManger::gunId() == static_cast<int>(Gun::AR) || kind == UpgradeButton::Upgrades::Rate ||
                    kind == UpgradeButton::Upgrades::Damage;
  content.SetActive(sold);
  unsold.SetActive(!sold);
  return out;
}

}  // namespace tarnfell
