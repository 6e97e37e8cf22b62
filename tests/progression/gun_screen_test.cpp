// The gun screen: the unlock walk and the progress fill, the gun buttons'
// locks and marks, the icon and the statistic rows following the equipped
// gun, and Play's reward base from the prices on screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/loading_manager.h"
#include "game/progression/call_reload_scene.h"
#include "game/progression/gun_button.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/gun_progression.h"
#include "game/progression/upgrade_button.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/common/recording_audio.h"
#include "tests/progression/menu_fixture.h"

namespace {

using platform::GameObject;
using platform::Handle;
using tarnfell::GunProgression;
using Up = tarnfell::UpgradeButton::Upgrades;

// The tests write the stored level first, build only the objects they need on the fixture's
// engine, run it in fixed steps and then read the components' fields back. Tests that loop over
// levels replace the engine on each pass, so no object from one pass is left in the next.
class GunScreenTest : public tests::MenuFixture {
 protected:
  // This body runs before the base fixture's destructor, so the gun buttons' statics are put back
  // while the fixture's engine still exists, and the next test starts without them.
  ~GunScreenTest() override { tarnfell::GunButton::ResetStaticsForTests(); }

  // A progress panel two levels under its card, as the menu has it.
  struct Panel {
    Handle<GameObject> card, popUp, weaponSelect;
    std::vector<Handle<GameObject>> reward, noReward, hidden;
    Handle<platform::Image> bar;
    Handle<platform::AudioSource> audio;
    Handle<GunProgression> progress;
  };
  // Builds Card > Frame > Progress, with the image, the audio source and the GunProgression
  // together on the innermost object. The on and off states given here are the reverse of what the
  // tests expect after a change: the rewards start hidden, while the no-reward and caption objects
  // start shown. A panel that did nothing would therefore be noticed.
  Panel MakePanel(std::vector<int> unlockLevel) {
    Panel p;
    engine->CreateObject("Card", [&](GameObject& card) {
      p.card = card;
      auto make = [&](const char* name, bool active) {
        GameObject& o = engine->CreateObject(name);
        o.SetActive(active);
        return Handle<GameObject>(o);
      };
      p.popUp = make("PopUp", false);
      p.weaponSelect = make("Guns", false);
      p.reward = {make("Unlocked", false), make("Glow", false)};
      p.noReward = {make("KeepGoing", true)};
      p.hidden = {make("Caption", true)};
      GameObject& frame = engine->CreateObject("Frame");
      frame.transform().SetParent(&card.transform(), false);
      GameObject& panel = engine->CreateObject("Progress");
      panel.transform().SetParent(&frame.transform(), false);
      auto& bar = panel.AddComponent<platform::Image>();
      bar.type = platform::Image::Type::Filled;
      // A value that no level's share of 5 or 10 can give, so a bar nobody has written to is told
      // apart from one that was set to its starting share.
      bar.fillAmount = 0.123f;
      p.bar = bar;
      p.audio = panel.AddComponent<platform::AudioSource>();
      auto& g = panel.AddComponent<GunProgression>();
      g.unlockLevel = std::move(unlockLevel);
      g.barImage = {bar};
      g.popUpGun = p.popUp;
      g.weaponSelect = p.weaponSelect;
      g.rewardObject = p.reward;
      g.noRewardObject = p.noReward;
      g.toDisable = p.hidden;
      g.audioSource = p.audio;
      g.unlockSound = std::make_shared<tarnfell::Sound>(platform::Clips::UnlockChime());
      // The tests step by 0.05 s, so the start time of 0.5 s lasts ten steps. Changing any of
      // these three timings means recounting the Run calls in the fill test.
      g.fillSpeed = 0.5f;
      g.startTime = 0.5f;
      g.timeToShowReward = 0.25f;
      p.progress = g;
    });
    return p;
  }
};

// The order of the list matters. At level 4 both entries of {10, 5} qualify and the later one, 5,
// wins, but {5, 10} gives 10 although 5 is nearer, so a list has to run downwards to give the
// nearest unlock. The level itself counts (5 gives 5), and -1 means nothing is left or the list is
// empty.
TEST_F(GunScreenTest, TheWalkKeepsTheLastEntryAtOrAboveTheLevel) {
  const struct {
    std::vector<int> unlock;
    int level, expected;
  } cases[] = {{{10, 5}, 4, 5}, {{5, 10}, 4, 10}, {{10, 5}, 5, 5}, {{10, 5}, 6, 10}, {{10, 5}, 11, -1}, {{}, 3, -1}};
  for (const auto& c : cases) EXPECT_EQ(GunProgression::NextUnlock(c.unlock, c.level), c.expected) << c.level;
}

TEST_F(GunScreenTest, BeforeTheSecondLevelThePanelHidesItsPartsAndDoesNotFill) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    engine = std::make_unique<platform::Engine>();
    SetLevel(level);
    Panel p = MakePanel({10, 5});
    // Forty steps are 2 s, well past the start time of 0.5 s, so a fill that was merely delayed
    // would have moved the bar by now.
    Run(40, 0.05f);
    EXPECT_FALSE(p.hidden[0]->activeSelf());
    EXPECT_FLOAT_EQ(p.bar->fillAmount, 0.123f);
    EXPECT_EQ(p.progress->runningRoutineCount(), 0u);
    EXPECT_EQ(p.progress->nextLevel, -1);
  }
}

// N = 5: level 3 fills 0.4 to 0.6 and keeps the no-reward objects; level 5
// fills 0.8 to 1.0, plays the chime once and shows the reward.
TEST_F(GunScreenTest, TheFillRunsFromTheLastLevelsShareToThisOnes) {
  // With N the next unlock, the bar goes from (level - 1) / N to level / N. N is 5 for both cases
  // because the walk over {10, 5} ends on 5 at level 3 and still at level 5.
  const struct {
    int level;
    float from, to;
    bool unlocked;
  } cases[] = {{3, 0.4f, 0.6f, false}, {5, 0.8f, 1.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    engine = std::make_unique<platform::Engine>();
    // It is given the new engine, so it has to come after the line that replaces it. Being local
    // to the pass, it is destroyed before the next pass drops that engine, and its list of clips
    // starts empty each time.
    tests::RecordingAudio audio(*engine);
    SetLevel(c.level);
    Panel p = MakePanel({10, 5});
    Run(1, 0.05f);
    EXPECT_EQ(p.progress->nextLevel, 5);
    EXPECT_TRUE(p.popUp->activeSelf());
    // The guns are shown on the first step when this level unlocks one, without waiting for the
    // bar to fill.
    EXPECT_EQ(p.weaponSelect->activeSelf(), c.unlocked);
    EXPECT_FLOAT_EQ(p.bar->fillAmount, c.from);
    Run(9, 0.05f);  // still waiting out startTime
    EXPECT_FLOAT_EQ(p.bar->fillAmount, c.from);
    // Three steps past the wait stop inside the fill, so the bar must lie strictly between its two
    // ends; a jump straight to the end would fail here.
    Run(3, 0.05f);
    EXPECT_GT(p.bar->fillAmount, c.from);
    EXPECT_LT(p.bar->fillAmount, c.to);
    Run(40, 0.05f);
    EXPECT_FLOAT_EQ(p.bar->fillAmount, c.to);
    // The whole list is compared, so a second chime fails the test as much as a missing one, and
    // level 3 has to stay silent.
    EXPECT_EQ(audio.clips(), c.unlocked ? std::vector<std::string>{"unlock chime"} : std::vector<std::string>{});
    EXPECT_EQ(p.noReward[0]->activeSelf(), !c.unlocked);
    for (auto& r : p.reward) EXPECT_EQ(r->activeSelf(), c.unlocked);
    EXPECT_EQ(p.progress->runningRoutineCount(), 0u);
  }
}

// Level 12 is above both entries, so the walk finds nothing. MakePanel never hands the card to the
// component, so the two-level nesting it builds has to stay for the card to be hidden.
TEST_F(GunScreenTest, PastEveryUnlockThePanelsCardHidesAndTheGunsShow) {
  SetLevel(12);
  Panel p = MakePanel({10, 5});
  Run(2, 0.05f);
  EXPECT_FALSE(p.card->activeSelf());
  EXPECT_TRUE(p.weaponSelect->activeSelf());
  EXPECT_FALSE(p.popUp->activeSelf());
}

// The figures as the gun does at its levels: the fire rate and reload time
// lowered per level in their shortest form, the damage a hit deals, the AR's
// ammunition grown per level, and "-" where a gun has no such upgrade.
TEST_F(GunScreenTest, StatisticFiguresPerGunAndLevel) {
  platform::Settings().SetInt("ARRate", 3);
  platform::Settings().SetInt("ARAmmunition", 2);
  platform::Settings().SetInt("ARReloadSpeed", 7);
  platform::Settings().SetInt("MiniGunDamage", 4);
  platform::Settings().SetInt("MiniGunRate", 7);
  platform::Settings().SetInt("M2BrowningRate", 7);
  // Stored on purpose for an upgrade this gun does not have: the figure must still be "-",
  // whatever level the settings hold.
  platform::Settings().SetInt("M2BrowningReloadSpeed", 2);
  auto& row = engine->CreateObject("Row").AddComponent<tarnfell::GunStatsDisplay>();
  row.damagePerLevel = 4;
  row.reloadPerLevel = 0.1f;
  const struct {
    const char* gun;
    Up upgrade;
    const char* figure;
  } cases[] = {
      {"Gun/AR", Up::Rate, "0.12"},
      {"Gun/AR", Up::Damage, "10"},
      {"Gun/AR", Up::Ammunition, "32"},
      {"Gun/AR", Up::ReloadSpeed, "0.8"},  // 1.5 - 7 x 0.1, not 0.79999995
      {"Gun/M2Browning", Up::Ammunition, "-"},
      {"Gun/M2Browning", Up::ReloadSpeed, "-"},  // no reload upgrade for it
      {"Gun/MiniGun", Up::Ammunition, "-"},
      {"Gun/MiniGun", Up::Damage, "32"},      // 16 + 4 levels x 4, as a hit deals
      {"Gun/MiniGun", Up::Rate, "0.032"},     // not 0.031999998
      {"Gun/M2Browning", Up::Rate, "0.145"},  // not 0.14500001
  };
  for (const auto& c : cases) {
    const tarnfell::GunDataPtr gun = tarnfell::GunData::Load(c.gun);
    EXPECT_EQ(row.Figure(c.upgrade, *gun), c.figure) << c.gun << " " << tarnfell::UpgradeButton::UpgradeName(c.upgrade);
  }
  // The last Rate level the AR can buy: the shortest text of 0.15 - 7 x 0.01.
  platform::Settings().SetInt("ARRate", 7);
  // The same row gave 0.12 at level 3, so the figure has to be worked out from the settings at
  // each call and not kept from an earlier one.
  EXPECT_EQ(row.Figure(Up::Rate, *tarnfell::GunData::Load("Gun/AR")), "0.08");
}

// Pressing a gun's button: it reads "Equipped", the others "Equip"; the
// stored gun, the icon, every row and the upgrade buttons follow it. Guns
// not yet reached cannot be pressed.
TEST_F(GunScreenTest, EquippingAGunMarksItsButtonAndEverythingFollows) {
  // Level 6 lies between the unlock levels 5 and 10 below, so the second gun can be pressed and
  // the third cannot.
  SetLevel(6);
  std::vector<tarnfell::GunButton*> buttons;
  platform::Image* icon = nullptr;
  platform::Text* damage = nullptr;
  tarnfell::UpgradeButton* upgrade = nullptr;
  engine->CreateObject("GunDisplayManger").AddComponent<tarnfell::GunDisplayManger>();
  engine->CreateObject("GunScreen", [&](GameObject& screen) {
    const char* guns[] = {"Gun/AR", "Gun/M2Browning", "Gun/MiniGun"};
    const int unlock[] = {0, 5, 10};
    for (int i = 0; i < 3; ++i) {
      GameObject& o = engine->CreateObject(guns[i]);
      o.transform().SetParent(&screen.transform(), false);
      // The test never sets the gun button's own `button` field, yet reads it below; the component
      // takes it from this object, so the Button has to be here.
      o.AddComponent<platform::Button>();
      auto& b = o.AddComponent<tarnfell::GunButton>();
      b.gunData = tarnfell::GunData::Load(guns[i]);
      b.levelToUnlock = unlock[i];
      b.text = o.AddComponent<platform::Text>();
      // A marker text: it must survive the first steps, since the labels are rewritten only once a
      // gun is equipped.
      b.text->text = "authored";
      b.gunImage = o.AddComponent<platform::Image>();
      buttons.push_back(&b);
    }
    GameObject& i = engine->CreateObject("Icon");
    icon = &i.AddComponent<platform::Image>();
    i.AddComponent<tarnfell::GunIconDisplay>().image = *icon;
    GameObject& row = engine->CreateObject("Damage");
    auto& stats = row.AddComponent<tarnfell::GunStatsDisplay>();
    stats.upgrade = Up::Damage;
    stats.nameTxt = row.AddComponent<platform::Text>();
    damage = &engine->CreateObject("Figure").AddComponent<platform::Text>();
    stats.statsTxt = *damage;
    GameObject& u = engine->CreateObject("Upgrade");
    u.AddComponent<platform::Button>();
    upgrade = &u.AddComponent<tarnfell::UpgradeButton>();
    upgrade->upgrade = Up::Damage;
    upgrade->cost = {100, 200};
  });
  Run(2, 0.02f);
  EXPECT_EQ(buttons[0]->text->text, "authored");
  EXPECT_TRUE(buttons[1]->button->interactable);
  EXPECT_FALSE(buttons[2]->button->interactable);
  EXPECT_EQ(buttons[1]->gunImage->sprite, buttons[1]->gunData->gunSprite);
  EXPECT_EQ(damage->text, "10");
  EXPECT_EQ(upgrade->currentCust, 100);

  // No step is run between this call and the checks, so the labels, icon, figures and price must
  // all have changed by the time Equipe returns. The locked gun's label is rewritten too.
  buttons[1]->Equipe();
  EXPECT_EQ(buttons[1]->text->text, "Equipped");
  EXPECT_EQ(buttons[0]->text->text, "Equip");
  EXPECT_EQ(buttons[2]->text->text, "Equip");
  EXPECT_EQ(tarnfell::GunDisplayManger::gunId(), static_cast<int>(tarnfell::Gun::M2Browning));
  EXPECT_EQ(icon->sprite, buttons[1]->gunData->gunSprite);
  EXPECT_EQ(damage->text, "22");
  EXPECT_EQ(upgrade->gun, tarnfell::Gun::M2Browning);
  EXPECT_EQ(upgrade->currentCust, 200) << "twice the price for the heavy guns";

  buttons[0]->Equipe();
  EXPECT_EQ(buttons[0]->text->text, "Equipped");
  EXPECT_EQ(buttons[1]->text->text, "Equip");
}

// Play sets the next reward base to the lowest price among the active
// upgrade buttons: 150, 90 and 300 give 90; a hidden button does not count.
TEST_F(GunScreenTest, PlayTakesTheRewardBaseFromTheLowestPriceOnScreen) {
  // Play starts a level only while the stored one is below the map's last, here 3 of 24.
  SetLevel(3);
  engine->RegisterScene("Main", [](platform::Engine&) {});
  engine->CreateObject("Loading", [](GameObject& o) {
    o.AddComponent<tarnfell::LoadingManager>().animator = o.AddComponent<platform::Animator>();
  });
  engine->CreateObject("MenuUI", [](GameObject& o) { o.AddComponent<tarnfell::MenuUI>().maxLevel = 24; });
  for (int price : {150, 90, 300, 20}) {
    GameObject& o = engine->CreateObject("Upgrade " + std::to_string(price), [price](GameObject& u) {
      u.AddComponent<platform::Button>();
      u.AddComponent<tarnfell::UpgradeButton>().cost = {price, price * 2};
    });
    // At 20 this would be the lowest price, so counting hidden buttons would give 20 instead of
    // 90.
    if (price == 20) o.SetActive(false);
  }
  // Lower than every price, so keeping the old base, or taking the minimum with it, would leave 5
  // and fail.
  tarnfell::GameManager::endCoin = 5;
  auto& actions = engine->CreateObject("Play").AddComponent<tarnfell::CallReloadScene>();
  // Pressed without a step since the buttons were built, so their prices have to be readable as
  // soon as they are created.
  actions.Play();
  EXPECT_EQ(tarnfell::GameManager::endCoin, 90);
  EXPECT_TRUE(tarnfell::LoadingManager::instance->isLoading());
}

}  // namespace
