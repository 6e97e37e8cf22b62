// The menu as a player meets it, built from the real scene: the next-gun
// card at each stage of the campaign, the map's end, and what a tap on a
// control that cannot be used says.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "game/scenes/scenes.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "game/progression/back_key.h"
#include "game/progression/upgrade_button.h"
#include "platform/ui/ui_input.h"
#include "tests/identity/quiet_identity.h"
#include "tests/progression/menu_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec2;

constexpr int kWidth = 1280, kHeight = 720;

class MenuScreensTest : public tests::MenuFixture {
 protected:
  MenuScreensTest() {
    tests::QuietIdentity();
    platform::Screen::SetSize(kWidth, kHeight);
    inputs = std::make_unique<platform::InputSystem>(*engine);
    ui = std::make_unique<platform::UiInput>(*engine);
    inputs->AddSource(&script);
    tarnfell::RegisterGameScenes(*engine);
  }
  ~MenuScreensTest() override {
    ui.reset();
    inputs.reset();
  }

  void OpenMenu(int level) {
    SetLevel(level);
    engine->LoadScene("Menu");
    Run(90, 1.0f / 60);
  }
  // The object at a path of names from the root, active or not.
  GameObject* At(const std::string& path) {
    size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    platform::Transform* t = nullptr;
    for (GameObject* o : engine->AllObjects())
      if (!o->transform().parent() && o->name() == root) t = &o->transform();
    while (t && slash != std::string::npos) {
      const size_t next = path.find('/', slash + 1);
      t = t->Find(path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
      slash = next;
    }
    return t ? &t->gameObject() : nullptr;
  }
  GameObject& Must(const std::string& path) {
    GameObject* o = At(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  std::string TextAt(const std::string& path) {
    GameObject* o = At(path);
    if (!o) return "<no " + path + ">";
    const auto* t = o->GetComponent<platform::Text>();
    return t ? t->text : "<no text>";
  }
  bool Shown(const std::string& path) {
    GameObject* o = At(path);
    return o && o->activeInHierarchy();
  }
  // A tap at a screen point (bottom-left origin) through the UI input.
  void Tap(const Vec2& at) {
    script.Tap(engine->frameCount() + 1, at);
    Run(3, 1.0f / 60);
  }
  Vec2 CentreOf(const std::string& path) {
    platform::UiPlacement p;
    const GameObject* o = At(path);
    if (!o || !platform::ResolvePlacement(*o, {kWidth, kHeight}, p)) return {-1, -1};
    return {p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2};
  }

  platform::ScriptedInput script;
  std::unique_ptr<platform::InputSystem> inputs;
  std::unique_ptr<platform::UiInput> ui;
};

constexpr const char* kCard = "GunProgress/Frame/Body/Progress/";

// The card names the gun still locked and the share of the way to it, from
// the first menu on; a gun just won is named on the caption, and past the
// last unlock the card says so instead of vanishing.
TEST_F(MenuScreensTest, TheNextGunCardNamesTheNextLockedGunAndTheTrueShare) {
  const struct {
    int level;
    const char* caption;
    const char* name;
    const char* when;
    float fill;
  } cases[] = {
      {1, "NEXT GUN", "M2 Browning", "Unlocks after level 5", 0.2f},
      {4, "NEXT GUN", "M2 Browning", "Unlocks after level 5", 0.8f},
      {5, "M2 Browning unlocked!", "Minigun", "Unlocks after level 10", 0.5f},
      {9, "NEXT GUN", "Minigun", "Unlocks after level 10", 0.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    OpenMenu(c.level);
    const std::string card = std::string("MenuCanvas/") + kCard;
    EXPECT_TRUE(Shown(card + "Name"));
    EXPECT_TRUE(Shown(card + "NextGun")) << "the gun's picture";
    EXPECT_EQ(TextAt(card + "Caption"), c.caption);
    EXPECT_EQ(TextAt(card + "Name"), c.name);
    EXPECT_EQ(TextAt(card + "When"), c.when);
    EXPECT_TRUE(Shown(card + "When"));
    EXPECT_NEAR(Must(card + "Track/Fill").GetComponent<platform::Image>()->fillAmount, c.fill, 1e-4f);
    EXPECT_FALSE(Shown("MenuCanvas/GunProgress/AllUnlocked"));
  }
  for (int level : {10, 17}) {
    SCOPED_TRACE("level " + std::to_string(level));
    OpenMenu(level);
    EXPECT_TRUE(Shown("MenuCanvas/GunProgress/AllUnlocked"));
    EXPECT_EQ(TextAt("MenuCanvas/GunProgress/AllUnlocked/Label"), "all guns unlocked");
    EXPECT_FALSE(Shown("MenuCanvas/GunProgress/Frame"));
  }
}

// Every level won: the top bar names the last level, Play reads ALL CLEAR
// in a size that fits its button, and the path ends at the last marker.
TEST_F(MenuScreensTest, PastTheLastLevelTheMenuStopsAtIt) {
  OpenMenu(24);
  EXPECT_EQ(TextAt("MenuCanvas/TopBar/Level/Number"), "24");
  EXPECT_EQ(TextAt("MenuCanvas/Play/Label"), "ALL CLEAR");
  EXPECT_TRUE(Shown("MenuCanvas/AllClear"));
  const auto* label = Must("MenuCanvas/Play/Label").GetComponent<platform::Text>();
  const auto* play = Must("MenuCanvas/Play").GetComponent<platform::RectTransform>();
  // A bold capital is about 0.75 of its size wide: nine of them in one line.
  EXPECT_LE(9 * 0.75f * static_cast<float>(label->fontSize), play->layout.sizeDelta.x);
  const platform::GameObject& last = Must("Map/Level 24");
  const auto* faint = Must("Map/Path").GetComponent<platform::LineRenderer>();
  ASSERT_FALSE(faint->positions.empty());
  EXPECT_EQ(faint->positions.back(), last.transform().localPosition()) << "the path ends at the last level";
  const auto* progress = Must("Map/Progress").GetComponent<platform::LineRenderer>();
  EXPECT_EQ(progress->positions.size(), 24u);
}

// A tap on what cannot be used says why in one line for a moment: a level
// ahead of the next, an upgrade the coins do not reach, one at its top. A
// tap on what can be used says nothing, and the dim shows on the face.
TEST_F(MenuScreensTest, ATapOnWhatCannotBeUsedSaysWhy) {
  platform::Settings().SetInt("Coin", 150);
  platform::Settings().SetInt("ARRate", 7);
  OpenMenu(3);
  const std::string hint = "MenuHint/TapHint/Line";
  EXPECT_FALSE(Shown(hint));

  platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto markerAt = [&](int level) {
    const platform::Vec3 p =
        cam->WorldToScreenPoint(Must("Map/Level " + std::to_string(level) + "/Marker").transform().position());
    return Vec2(p.x, p.y);
  };
  // The first locked marker clear of the panels: the map puts away those under them.
  int locked = 0;
  for (int level = 5; level <= 24 && !locked; ++level) {
    const auto* group = Must("Map/Level " + std::to_string(level) + "/Marker").GetComponent<platform::CanvasGroup>();
    if (!group || group->interactable) locked = level;
  }
  ASSERT_NE(locked, 0) << "no locked marker on screen";
  Tap(markerAt(locked));
  EXPECT_TRUE(Shown(hint));
  EXPECT_EQ(TextAt(hint + "/Text"), "Win level " + std::to_string(locked - 1) + " first");
  Run(100, 1.0f / 60);
  EXPECT_FALSE(Shown(hint)) << "gone after its time";

  Tap(CentreOf("MenuCanvas/Upgrades/Row Rate/Content/Buy"));
  EXPECT_EQ(TextAt(hint + "/Text"), "Fully upgraded");
  platform::Settings().SetInt("Coin", 50);
  Must("MenuCanvas/Upgrades/Row Damage/Content/Buy").GetComponent<tarnfell::UpgradeButton>()->CheckCust();
  Tap(CentreOf("MenuCanvas/Upgrades/Row Damage/Content/Buy"));
  EXPECT_TRUE(Shown(hint));
  EXPECT_EQ(TextAt(hint + "/Text"), "Not enough coins: 50 more needed");
  Run(100, 1.0f / 60);

  // The face of a button that cannot be used is drawn dimmed; one that can,
  // as authored.
  const auto* maxed = Must("MenuCanvas/Upgrades/Row Rate/Content/Buy/Face").GetComponent<platform::Image>();
  EXPECT_LT(platform::DrawnColor(*maxed).a, maxed->color.a);
  platform::Settings().SetInt("Coin", 500);
  Must("MenuCanvas/Upgrades/Row Damage/Content/Buy").GetComponent<tarnfell::UpgradeButton>()->CheckCust();
  const auto* open = Must("MenuCanvas/Upgrades/Row Damage/Content/Buy/Face").GetComponent<platform::Image>();
  EXPECT_EQ(platform::DrawnColor(*open), open->color);
  Tap(markerAt(4));  // the next level: it plays, nothing to say
  EXPECT_FALSE(Shown(hint));
}

// Nothing a player reads lies on top of something else to read: the card's
// gun name and its unlock line, a padlock and its gun's name; the coins
// beside their icon read as a number alone. A gun that sells no upgrade of
// a kind shows that row plainly, with "-" for its price.
TEST_F(MenuScreensTest, LabelsStandClearOfEachOther) {
  platform::Settings().SetInt("Coin", 320);
  OpenMenu(6);
  auto rect = [&](const std::string& path) {
    platform::UiPlacement p;
    const GameObject& o = Must(path);
    EXPECT_TRUE(platform::ResolvePlacement(o, {kWidth, kHeight}, p)) << path;
    return p.rect;
  };
  auto apart = [](const platform::Rect& a, const platform::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  };
  const std::string card = std::string("MenuCanvas/") + kCard;
  EXPECT_TRUE(apart(rect(card + "Name"), rect(card + "When"))) << "the gun's name and when it unlocks";
  EXPECT_TRUE(apart(rect(card + "Caption"), rect(card + "Name")));
  EXPECT_TRUE(apart(rect(card + "When"), rect(card + "Track")));
  EXPECT_EQ(TextAt("MenuCanvas/TopBar/Coins/CoinDisplay"), "320") << "the coin icon beside it says what it counts";

  // The gun screen, opened with a locked gun and then the heavy gun equipped.
  Tap(CentreOf("MenuCanvas/Guns"));
  const std::string guns = "MenuModals/GunScreen/Card/Guns/";
  ASSERT_TRUE(Shown(guns + "Gun MiniGun/Locked"));
  EXPECT_TRUE(apart(rect(guns + "Gun MiniGun/Locked/Padlock"), rect(guns + "Gun MiniGun/Name")))
      << "the padlock leaves the name readable";
  const std::string rows = "MenuModals/GunScreen/Card/Upgrades/";
  EXPECT_TRUE(Shown(rows + "Row Ammunition/Content"));
  EXPECT_FALSE(Shown(rows + "Row Ammunition/NotSold"));
  Tap(CentreOf(guns + "Gun M2Browning"));
  for (const char* row : {"Row Ammunition", "Row ReloadSpeed"}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(Shown(rows + row + "/Content"));
    EXPECT_TRUE(Shown(rows + row + "/NotSold"));
    EXPECT_EQ(TextAt(rows + row + "/NotSold/None"), "-");
  }
  EXPECT_EQ(TextAt("MenuModals/GunScreen/Card/EquippedPanel/Ammunition/Value"), "-");
  EXPECT_EQ(TextAt("MenuModals/GunScreen/Card/EquippedPanel/Damage/Value"), "22");
  platform::Settings().SetInt("Gun", 0);
}

// Escape on the menu closes the screen on top, one a press, and no more.
TEST_F(MenuScreensTest, TheBackKeyClosesTheTopScreen) {
  OpenMenu(4);
  Tap(CentreOf("MenuCanvas/Guns"));
  ASSERT_TRUE(Shown("MenuModals/GunScreen"));
  Must("MenuModals/OptionsPanel").SetActive(true);  // over the gun screen
  auto* back = Must("MenuModals").GetComponent<tarnfell::BackKey>();
  ASSERT_NE(back, nullptr);
  back->Back();
  EXPECT_FALSE(Shown("MenuModals/OptionsPanel"));
  EXPECT_TRUE(Shown("MenuModals/GunScreen"));
  back->Back();
  EXPECT_FALSE(Shown("MenuModals/GunScreen"));
  back->Back();
  EXPECT_FALSE(engine->quitRequested());
}

}  // namespace
