#include "game/scenes/menu/gun_screen.h"

#include <string>
#include <vector>

#include "game/scenes/common/fit_on_screen.h"
#include "game/progression/gun_button.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/tweening_button_scale_on_click.h"
#include "game/scenes/common/aspect_layout.h"
#include "game/scenes/common/scene_tables.h"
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

constexpr Up kKinds[] = {Up::Rate, Up::Damage, Up::Ammunition, Up::ReloadSpeed};

void BuildGunButton(GameObject& parent, Gun gun, int levelToUnlock, float x) {
  const std::string name(GunName(gun));
  GameObject& tile = ui::Node(parent, "Gun " + name, ui::At({0.5f, 0.5f}, {280, 290}, {x, 0}), [&](GameObject& o) {
    auto& face = ui::Panel(o, ui::kPanelLight);
    auto& picture = ui::Panel(ui::Node(o, "Picture", ui::At({0.5f, 1}, {250, 109}, {0, -72})), Color::White());
    picture.raycastTarget = false;
    ui::Label(ui::Node(o, "Name", ui::At({0.5f, 1}, {270, 44}, {0, -150})), GunTitle(gun), 32, true, ui::kInk);
    GameObject& mark = ui::Node(o, "Mark", ui::At({0.5f, 0}, {240, 62}, {0, 50}));
    ui::Panel(mark, ui::kAccent).raycastTarget = false;
    // Authored as the stored gun stands; a press changes the marks.
    const bool equipped = GunDisplayManger::gunId() == static_cast<int>(gun);
    auto& label = ui::Label(ui::Node(mark, "Label", ui::Fill()), equipped ? "Equipped" : "Equip", 34, true,
                            ui::kDarkInk);
    GameObject& lock = ui::Node(o, "Locked", ui::Fill());
    ui::Panel(lock, Color(0.02f, 0.03f, 0.06f, 0.78f)).raycastTarget = false;
    // Over the picture, clear of the gun's name under it.
    ui::Picture(ui::Node(lock, "Padlock", ui::At({0.5f, 0.5f}, {72, 72}, {0, 76})), "Sprites/UI/Lock", ui::kInk)
        .raycastTarget = false;
    ui::Label(ui::Node(lock, "When", ui::At({0.5f, 0.5f}, {270, 44}, {0, -50})),
              "After level " + std::to_string(levelToUnlock), 30, true, ui::kInk);

    auto& button = o.AddComponent<platform::Button>();
    button.targetGraphic = face;
    button.colors.disabled = Color(1, 1, 1, 1);
    auto& gb = o.AddComponent<GunButton>();
    try {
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
  int damagePerLevel = 0;
  float reloadPerLevel = 0;
};

void BuildStatRow(GameObject& parent, const char* title, Up kind, const platform::RectLayout& layout,
                  const StatTuning& tuning) {
  ui::Node(parent, title, layout, [&](GameObject& o) {
    ui::Panel(o, Color(0.02f, 0.04f, 0.08f, 0.5f)).raycastTarget = false;
    auto& image = ui::Panel(ui::Node(o, "Icon", ui::At({0, 0.5f}, {50, 50}, {34, 0})), ui::kAccent);
    auto& name = ui::Label(ui::Node(o, "Name", ui::At({0, 0.5f}, {200, 50}, {170, 0})), "", 30, false, ui::kMuted,
                           platform::TextAnchor::MiddleLeft);
    auto& value = ui::Label(ui::Node(o, "Value", ui::At({1, 0.5f}, {170, 50}, {-95, 0})), "", 32, true, ui::kInk,
                            platform::TextAnchor::MiddleRight);
    auto& stats = o.AddComponent<GunStatsDisplay>();
    stats.nameTxt = name;
    stats.statsTxt = value;
    stats.icon = image;
    stats.upgrade = kind;
    stats.damagePerLevel = tuning.damagePerLevel;
    stats.reloadPerLevel = tuning.reloadPerLevel;
    try {
      stats.iconSprite = platform::Sprites::Load("Sprites/Upgrades/" + std::string(UpgradeButton::UpgradeName(kind)));
    } catch (const platform::SpriteError& e) {
      platform::Log::Error(std::string("Gun screen: ") + e.what());
    }
  });
}

// The equipped gun: its picture and name over four statistic rows.
void BuildEquipped(GameObject& parent, const StatTuning& tuning) {
  // Authored as the stored gun stands: the screen is closed when the holder
  // announces the starting gun, and opens to follow every change after.
  const GunDataPtr stored = GunData::LoadForId(GunDisplayManger::gunId());
  GameObject& icon = ui::Node(parent, "Equipped Gun", ui::At({0, 1}, {360, 157}, {20, -20}, {0, 1}));
  auto& picture = ui::Panel(icon, Color::White());
  picture.raycastTarget = false;
  if (stored) picture.sprite = stored->gunSprite;
  icon.AddComponent<GunIconDisplay>().image = picture;
  GameObject& name = ui::Node(parent, "Equipped Name", ui::At({0, 1}, {380, 56}, {20, -190}, {0, 1}));
  name.AddComponent<EquippedGunName>().text = ui::Label(name, stored ? GunTitle(stored->gun) : "", 44, true,
                                                         ui::kAccent, platform::TextAnchor::MiddleLeft);
  const char* titles[] = {"Fire rate", "Damage", "Ammunition", "Reload"};
  for (int i = 0; i < 4; ++i)
    BuildStatRow(parent, titles[i], kKinds[i], ui::At({1, 1}, {440, 66}, {-20, -20.0f - 74.0f * i}, {1, 1}), tuning);
}

}  // namespace

GameObject& BuildGunScreen(GameObject& canvas, const platform::SceneValues& values) {
  GameObject& screen = ui::Node(canvas, "GunScreen", ui::Fill());
  ui::Panel(screen, Color(0.01f, 0.02f, 0.05f, 0.72f));  // takes the taps meant for the menu
  GameObject& card = ui::Node(screen, "Card", {});
  Responsive(card, ui::At({0.5f, 0.5f}, {920, 1500}, {0, -20}), ui::At({0.5f, 0.5f}, {1820, 860}, {0, -40}));
  FitsOnScreen(card);
  ui::Panel(card, ui::kPanel);
  ui::Panel(ui::Node(card, "Band", ui::Band(1, 12)), ui::kAccent);
  ui::Label(ui::Node(card, "Title", ui::At({0, 1}, {500, 100}, {40, -70}, {0, 0.5f})), "GUNS", 76, true, ui::kAccent,
            platform::TextAnchor::MiddleLeft);
  GameObject& close = ui::Node(card, "Close", ui::At({1, 1}, {110, 110}, {-20, -20}, {1, 1}));
  ui::TextButton(close, "X", 60, ui::kPanelLight, ui::kInk)
      .onClick.Add(&screen, [s = platform::Handle<GameObject>(screen)] {
        if (auto* o = s.get()) o->SetActive(false);
      });

  // Portrait: the guns, the equipped gun and the upgrades top to bottom;
  // landscape: the guns and the equipped gun on the left, the upgrades on
  // the right.
  GameObject& guns = ui::Node(card, "Guns", {});
  Responsive(guns, ui::At({0.5f, 1}, {900, 300}, {0, -290}), ui::At({0, 1}, {900, 300}, {470, -300}));
  GunUnlockFields unlocks;
  platform::SceneValues::Apply(values.Section("GunButton"), unlocks);
  const std::vector<int>& levels = unlocks.levelToUnlock;
  for (int g = 0; g < 3; ++g)
    BuildGunButton(guns, static_cast<Gun>(g), g < static_cast<int>(levels.size()) ? levels[g] : 0,
                   -300.0f + 300.0f * static_cast<float>(g));

  GameObject& equipped = ui::Node(card, "EquippedPanel", {});
  Responsive(equipped, ui::At({0.5f, 1}, {880, 320}, {0, -620}), ui::At({0, 1}, {880, 320}, {470, -640}));
  ui::Panel(equipped, Color(0.02f, 0.04f, 0.08f, 0.35f)).raycastTarget = false;
  // The damage a level adds is the one play deals, read from the game scene.
  StatTuning tuning;
  tuning.damagePerLevel = platform::SceneValues::Load("Main").Section("PlayerShoot").Get("damagePerLevel", 0);
  GunStatsFields stats;
  platform::SceneValues::Apply(values.Section("GunStatsDisplay"), stats);
  tuning.reloadPerLevel = stats.reloadPerLevel;
  BuildEquipped(equipped, tuning);

  GameObject& upgrades = ui::Node(card, "Upgrades", {});
  Responsive(upgrades, ui::At({0.5f, 1}, {880, 600}, {0, -1100}), ui::At({1, 1}, {880, 600}, {-470, -450}));
  UpgradeCostFields prices;
  platform::SceneValues::Apply(values.Section("UpgradeButton"), prices);
  const std::vector<int32_t> cost = prices.Costs();
  for (int i = 0; i < 4; ++i)
    BuildUpgradeRow(upgrades, kKinds[i], cost, ui::At({0.5f, 1}, {860, 140}, {0, -70.0f - 150.0f * i}));

  screen.SetActive(false);
  return screen;
}

}  // namespace tarnfell
