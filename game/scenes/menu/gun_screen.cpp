/*
 * Builds the gun screen over the menu and returns it closed. A full-size backdrop holds one card
 * with three areas: tiles for equipping a gun, the equipped gun with its statistics, and the
 * upgrade rows. Places and sizes come from the "gun_screen" layout, tuned numbers from the values
 * passed in, and the damage step from the game scene's own values. Texts and pictures start from
 * the stored gun id, and the components added beside them are given the labels and images to work
 * on.
 */
#include "game/scenes/menu/gun_screen.h"

#include <string>
#include <vector>

#include "game/scenes/common/fit_on_screen.h"
#include "game/progression/gun_button.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/tweening_button_scale_on_click.h"
#include "game/scenes/common/aspect_layout.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/common/ui_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/common/upgrade_row.h"
#include "game/scenes/menu/gun_screen_parts.h"
#include "game/scenes/menu/menu_tables.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using Up = UpgradeButton::Upgrades;
namespace ui = screen_ui;

// Sets the order of both the statistic rows and the upgrade rows, so the two lists line up on the
// card.
constexpr Up kKinds[] = {Up::Rate, Up::Damage, Up::Ammunition, Up::ReloadSpeed};

void BuildGunButton(GameObject& parent, const UiLayout& layout, Gun gun, int levelToUnlock, float x) {
  const std::string name(GunName(gun));
  platform::RectLayout at = layout.Box("Gun");
  // All tiles share the layout's one "Gun" box and differ by this offset, which is added to the
  // box's own x.
  at.anchoredPosition.x += x;
  GameObject& tile = ui::Node(parent, "Gun " + name, at, [&](GameObject& o) {
    auto& face = ui::Panel(o, ui::Colors().panelLight);
    auto& picture = ui::Panel(Node(o, layout, "Picture"), Color::White());
    // The picture, the mark and the lock lie over the face and let taps through, so that a press
    // reaches the button on the tile.
    picture.raycastTarget = false;
    ui::Label(Node(o, layout, "Name"), GunTitle(gun), layout.Whole("nameSize"), true, ui::Colors().ink);
    GameObject& mark = Node(o, layout, "Mark");
    ui::Panel(mark, ui::Colors().accent).raycastTarget = false;
    // Authored as the stored gun stands; a press changes the marks.
    const bool equipped = GunDisplayManger::gunId() == static_cast<int>(gun);
    auto& label = ui::Label(ui::Node(mark, "Label", ui::Fill()), equipped ? "Equipped" : "Equip",
                            layout.Whole("markSize"), true, ui::Colors().darkInk);
    // Made after the picture, the name and the mark, so it draws over them. It fills the whole
    // tile.
    GameObject& lock = ui::Node(o, "Locked", ui::Fill());
    ui::Panel(lock, layout.Color("locked")).raycastTarget = false;
    // Over the picture, clear of the gun's name under it.
    ui::Picture(Node(lock, layout, "Padlock"), "Sprites/UI/Lock", ui::Colors().ink).raycastTarget = false;
    ui::Label(Node(lock, layout, "When"), "After level " + std::to_string(levelToUnlock), layout.Whole("whenSize"),
              true, ui::Colors().ink);

    auto& button = o.AddComponent<platform::Button>();
    button.targetGraphic = face;
    button.colors.disabled = layout.Color("unlockedFace");
    auto& gb = o.AddComponent<GunButton>();
    try {
      // A gun whose data cannot be loaded still gets its tile: the error is logged and the rest of
      // the setup goes on without the data.
      gb.gunData = GunData::Load(GunData::Path(gun));
    } catch (const platform::ResourceError& e) {
      platform::Log::Error(std::string("Gun screen: ") + e.what());
    }
    gb.gunImage = picture;
    gb.button = button;
    gb.levelToUnlock = levelToUnlock;
    gb.text = label;
    button.onClick.Add(&gb, &GunButton::Equipe);
    o.AddComponent<tweening_components::TweeningButtonScaleOnClick>();
    auto& badge = o.AddComponent<GunLockBadge>();
    badge.button = button;
    badge.badge = lock;
  });
  (void)tile;
}

// One statistic row; its object is named as the row reads.
struct StatTuning {
  // Each row is given both steps, whichever statistic it shows. They stay 0 until BuildGunScreen
  // fills them in.
  int damagePerLevel = 0;
  float reloadPerLevel = 0;
};

// Lays out an icon, a name and a value at `at`. Both texts are empty here: the labels go to
// GunStatsDisplay, along with the kind of upgrade the row stands for and the two steps per level.
void BuildStatRow(GameObject& parent, const UiLayout& layout, const char* title, Up kind, const platform::RectLayout& at,
                  const StatTuning& tuning) {
  ui::Node(parent, title, at, [&](GameObject& o) {
    ui::Panel(o, layout.Color("stat")).raycastTarget = false;
    auto& image = ui::Panel(ui::Node(o, "Icon", layout.Box("Stat Icon")), ui::Colors().accent);
    auto& name = ui::Label(ui::Node(o, "Name", layout.Box("Stat Name")), "", layout.Whole("statNameSize"), false,
                           ui::Colors().muted, platform::TextAnchor::MiddleLeft);
    auto& value = ui::Label(ui::Node(o, "Value", layout.Box("Stat Value")), "", layout.Whole("statValueSize"), true,
                            ui::Colors().ink, platform::TextAnchor::MiddleRight);
    auto& stats = o.AddComponent<GunStatsDisplay>();
    stats.nameTxt = name;
    stats.statsTxt = value;
    stats.icon = image;
    stats.upgrade = kind;
    stats.damagePerLevel = tuning.damagePerLevel;
    stats.reloadPerLevel = tuning.reloadPerLevel;
    try {
      // The path ends in the upgrade's name, so each kind needs a sprite of that name under
      // "Sprites/Upgrades". If loading fails, the error is logged and the row stays, without its
      // icon sprite.
      stats.iconSprite = platform::Sprites::Load("Sprites/Upgrades/" + std::string(UpgradeButton::UpgradeName(kind)));
    } catch (const platform::SpriteError& e) {
      platform::Log::Error(std::string("Gun screen: ") + e.what());
    }
  });
}

// The equipped gun: its picture and name over four statistic rows.
void BuildEquipped(GameObject& parent, const UiLayout& layout, const StatTuning& tuning) {
  // Authored as the stored gun stands: the screen is closed when the holder
  // announces the starting gun, and opens to follow every change after.
  const GunDataPtr stored = GunData::LoadForId(GunDisplayManger::gunId());
  GameObject& icon = Node(parent, layout, "Equipped Gun");
  auto& picture = ui::Panel(icon, Color::White());
  picture.raycastTarget = false;
  // There may be no data for the stored id. The picture then gets no sprite, and the name below
  // starts empty.
  if (stored) picture.sprite = stored->gunSprite;
  icon.AddComponent<GunIconDisplay>().image = picture;
  GameObject& name = Node(parent, layout, "Equipped Name");
  name.AddComponent<EquippedGunName>().text =
      ui::Label(name, stored ? GunTitle(stored->gun) : "", layout.Whole("equippedNameSize"), true, ui::Colors().accent,
                platform::TextAnchor::MiddleLeft);
  const char* titles[] = {"Fire rate", "Damage", "Ammunition", "Reload"};
  platform::RectLayout row = layout.Box("First Stat");
  // The index runs through titles and kKinds together: 1 pairs "Damage" with Up::Damage.
  // Reordering or extending one means doing the same to the other, and to the count of 4.
  for (int i = 0; i < 4; ++i) {
    BuildStatRow(parent, layout, titles[i], kKinds[i], row, tuning);
    // Moves the next row down by one step: with a step of 60, the four rows sit 0, 60, 120 and 180
    // below the first place.
    row.anchoredPosition.y -= layout.Number("statStep");
  }
}

}  // namespace

GameObject& BuildGunScreen(GameObject& canvas, const platform::SceneValues& values) {
  const UiLayout layout = UiLayout::Load("gun_screen");
  GameObject& screen = ui::Node(canvas, "GunScreen", ui::Fill());
  ui::Panel(screen, layout.Color("screen"));  // takes the taps meant for the menu
  GameObject& card = ui::Node(screen, "Card", {});
  Responsive(card, layout.Box("Card portrait"), layout.Box("Card landscape"));
  FitsOnScreen(card);
  ui::Panel(card, ui::Colors().panel);
  ui::Panel(Node(card, layout, "Band"), ui::Colors().accent);
  ui::Label(Node(card, layout, "Title"), "GUNS", layout.Whole("titleSize"), true, ui::Colors().accent,
            platform::TextAnchor::MiddleLeft);
  GameObject& close = Node(card, layout, "Close");
  ui::TextButton(close, "X", layout.Whole("closeSize"), ui::Colors().panelLight, ui::Colors().ink)
      .onClick.Add(&screen, [s = platform::Handle<GameObject>(screen)] {
        // The button holds a handle, not a reference, so a press after the screen object is gone
        // does nothing.
        if (auto* o = s.get()) o->SetActive(false);
      });

  // Portrait: the guns, the equipped gun and the upgrades top to bottom;
  // landscape: the guns and the equipped gun on the left, the upgrades on
  // the right.
  GameObject& guns = ui::Node(card, "Guns", {});
  Responsive(guns, layout.Box("Guns portrait"), layout.Box("Guns landscape"));
  GunUnlockFields unlocks;
  platform::SceneValues::Apply(values.Section("GunButton"), unlocks);
  const std::vector<int>& levels = unlocks.levelToUnlock;
  float x = layout.Number("firstGunX");
  // Makes the tiles for the Gun values 0, 1 and 2 from left to right. With a first x of -300 and a
  // step of 300 they stand at -300, 0 and 300.
  for (int g = 0; g < 3; ++g) {
    // A gun past the end of the list gets level 0 instead of a read outside the vector: with two
    // entries, gun 2 takes 0.
    BuildGunButton(guns, layout, static_cast<Gun>(g), g < static_cast<int>(levels.size()) ? levels[g] : 0, x);
    x += layout.Number("gunStep");
  }

  GameObject& equipped = ui::Node(card, "EquippedPanel", {});
  Responsive(equipped, layout.Box("EquippedPanel portrait"), layout.Box("EquippedPanel landscape"));
  ui::Panel(equipped, layout.Color("equipped")).raycastTarget = false;
  // The damage a level adds is the one play deals, read from the game scene.
  StatTuning tuning;
  // Without this entry in the game scene's values the step is 0.
  tuning.damagePerLevel = platform::SceneValues::Load("Main").Section("PlayerShoot").Get("damagePerLevel", 0);
  // The reload step comes from the values handed in, not from the game scene, so the two steps are
  // tuned in different places.
  GunStatsFields stats;
  platform::SceneValues::Apply(values.Section("GunStatsDisplay"), stats);
  tuning.reloadPerLevel = stats.reloadPerLevel;
  BuildEquipped(equipped, layout, tuning);

  GameObject& upgrades = ui::Node(card, "Upgrades", {});
  Responsive(upgrades, layout.Box("Upgrades portrait"), layout.Box("Upgrades landscape"));
  UpgradeCostFields prices;
  platform::SceneValues::Apply(values.Section("UpgradeButton"), prices);
  // One price list serves all the upgrade rows, so a changed price applies to each kind alike.
  const std::vector<int32_t> cost = prices.Costs();
  platform::RectLayout row = layout.Box("First Row");
  for (Up kind : kKinds) {
    BuildUpgradeRow(upgrades, kind, cost, row);
    row.anchoredPosition.y -= layout.Number("rowStep");
  }

  // Closed last, once every part is in place. The caller gets the screen and not the card, so
  // activating it brings back the backdrop that catches the menu's taps together with the card.
  screen.SetActive(false);
  return screen;
}

}  // namespace tarnfell
