// Prices and purchases of upgrade levels, the rows per gun, the equipped
// gun, and a purchase during a level that the level's end must not undo.

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/progress_store.h"
#include "game/hud/gauges/coin_display.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/upgrade_button.h"
#include "game/progression/upgrade_button_check.h"
#include "game/progression/upgrade_manager.h"
#include "game/progression/upgrade_ui.h"
#include "platform/anim/animator.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::Gun;
using tarnfell::GunData;
using tarnfell::GunDisplayManger;
using tarnfell::UpgradeButton;
using Up = tarnfell::UpgradeButton::Upgrades;

class UpgradeTest : public tests::FlowFixture {
 protected:
  struct Row {
    UpgradeButton* button;
    platform::Text* level;
    platform::Text* price;
    platform::GameObject* indicator;
  };

  static void Coins(int coins) { platform::Settings().SetInt("Coin", coins); }
  static int StoredCoins() { return platform::Settings().GetInt("Coin", -1); }

  Row MakeButton(Up upgrade, std::vector<int32_t> cost) {
    Row r{};
    engine->CreateObject("Upgrade", [&](platform::GameObject& o) {
      o.AddComponent<platform::Button>();
      auto& level = engine->CreateObject("Level");
      level.transform().SetParent(&o.transform());
      r.level = &level.AddComponent<platform::Text>();
      auto& price = engine->CreateObject("Price");
      price.transform().SetParent(&o.transform());
      r.price = &price.AddComponent<platform::Text>();
      r.indicator = &engine->CreateObject("CanUpgrade");
      r.indicator->transform().SetParent(&o.transform());
      auto& b = o.AddComponent<UpgradeButton>();
      b.upgrade = upgrade;
      b.cost = std::move(cost);
      b.levelText = *r.level;
      b.custText = *r.price;
      b.canUpgradeObj = *r.indicator;
      r.button = &b;
    });
    return r;
  }

  static GunData GunOf(Gun g) {
    GunData d;
    d.gun = g;
    return d;
  }
};

// A fresh install: level 0 shown as 1, the first price, twice that for the
// guns other than the AR.
TEST_F(UpgradeTest, AFreshButtonShowsLevelOneAndTheFirstPrice) {
  Coins(1000);
  const struct {
    Gun gun;
    const char* price;
  } cases[] = {{Gun::AR, "$ 150"}, {Gun::M2Browning, "$ 300"}, {Gun::MiniGun, "$ 300"}};
  Row r = MakeButton(Up::Damage, {150, 300, 600});
  for (const auto& c : cases) {
    r.button->UpdateGun(GunOf(c.gun));
    EXPECT_EQ(r.level->text, "Level 1");
    EXPECT_EQ(r.price->text, c.price);
    EXPECT_TRUE(r.button->button->interactable);
    EXPECT_TRUE(r.indicator->activeSelf());
  }
}

// With four prices, three purchases reach the last level: "Max", no longer
// usable, while the price of that level is still known.
TEST_F(UpgradeTest, ThreePurchasesOfAFourPriceTableReachMax) {
  Coins(10000);
  Row r = MakeButton(Up::Rate, {100, 200, 400, 800});
  r.button->UpdateGun(GunOf(Gun::MiniGun));
  const struct {
    const char* level;
    const char* price;
    int coins;
  } after[] = {{"Level 2", "$ 400", 9800}, {"Level 3", "$ 800", 9400}, {"Level 4", "Max", 8600}};
  for (const auto& a : after) {
    r.button->Upgrade();
    EXPECT_EQ(r.level->text, a.level);
    EXPECT_EQ(r.price->text, a.price);
    EXPECT_EQ(StoredCoins(), a.coins);
  }
  EXPECT_EQ(UpgradeButton::GetLevel(Gun::MiniGun, Up::Rate), 3);
  EXPECT_FALSE(r.button->button->interactable);
  EXPECT_FALSE(r.indicator->activeSelf());
  EXPECT_EQ(r.button->currentCust, 1600);
  // A direct call at Max spends nothing and keeps the level.
  r.button->Upgrade();
  EXPECT_EQ(StoredCoins(), 8600);
  EXPECT_EQ(UpgradeButton::GetLevel(Gun::MiniGun, Up::Rate), 3);
}

// A total exactly equal to the price can buy; one coin less cannot, and the
// price stays on show.
TEST_F(UpgradeTest, ACoinTotalEqualToThePriceCanBuy) {
  const struct {
    int coins;
    bool usable;
  } cases[] = {{200, true}, {199, false}, {0, false}};
  Row r = MakeButton(Up::Damage, {200, 400});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    Coins(c.coins);
    r.button->CheckCust();
    EXPECT_EQ(r.button->button->interactable, c.usable);
    EXPECT_EQ(r.indicator->activeSelf(), c.usable);
    EXPECT_EQ(r.price->text, "$ 200");
  }
  Coins(200);
  r.button->CheckCust();
  r.button->button->onClick.Add(r.button, &UpgradeButton::Upgrade);
  r.button->button->Click();
  EXPECT_EQ(StoredCoins(), 0);
  EXPECT_EQ(UpgradeButton::GetLevel(Gun::AR, Up::Damage), 1);
}

// Every other button checks again against the smaller total; only the
// equipped gun's level moves.
TEST_F(UpgradeTest, APurchaseRefreshesEveryButtonAndMovesOneKey) {
  Coins(300);
  Row rate = MakeButton(Up::Rate, {200, 400, 800});
  Row damage = MakeButton(Up::Damage, {150, 300, 600});
  EXPECT_TRUE(damage.button->button->interactable);
  std::vector<UpgradeButton::Purchase> bought;
  UpgradeButton::OnPurchase.Add(this, [&](const UpgradeButton::Purchase& p) { bought.push_back(p); });
  rate.button->Upgrade();
  EXPECT_EQ(StoredCoins(), 100);
  EXPECT_FALSE(damage.button->button->interactable);
  EXPECT_FALSE(damage.indicator->activeSelf());
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0].level, 1);
  EXPECT_EQ(bought[0].price, 200);
  EXPECT_EQ(bought[0].coins, 100);
  for (Gun g : {Gun::M2Browning, Gun::MiniGun})
    for (Up u : {Up::Rate, Up::Damage, Up::Ammunition, Up::ReloadSpeed}) EXPECT_EQ(UpgradeButton::GetLevel(g, u), 0);
  EXPECT_EQ(platform::Settings().GetInt("ARRate", -1), 1);
}

// The rows of a gun other than the AR keep only Rate and Damage.
TEST_F(UpgradeTest, RowsFollowTheEquippedGun) {
  const Up kinds[] = {Up::Rate, Up::Damage, Up::Ammunition, Up::ReloadSpeed};
  std::vector<platform::GameObject*> buttons;
  for (Up u : kinds) {
    engine->CreateObject("Row", [&](platform::GameObject& o) {
      o.AddComponent<tarnfell::UpgradeButtonCheck>().upgrade = u;
      auto& child = engine->CreateObject("Button");
      child.transform().SetParent(&o.transform());
      buttons.push_back(&child);
    });
  }
  const struct {
    Gun gun;
    bool shown[4];
  } cases[] = {{Gun::M2Browning, {true, true, false, false}},
               {Gun::AR, {true, true, true, true}},
               {Gun::MiniGun, {true, true, false, false}}};
  for (const auto& c : cases) {
    GunDisplayManger::OnSetGun.Raise(GunOf(c.gun));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->activeSelf(), c.shown[i]) << static_cast<int>(c.gun) << " row " << i;
  }
}

// The level flow keeps its own coin total and writes it back when the level
// ends; a purchase made meanwhile must set that total too, or the end of the
// level would give the coins back.
TEST_F(UpgradeTest, APurchaseDuringALevelIsNotUndoneByItsEnd) {
  Coins(500);
  tests::EndPanel panel = tests::MakeEndPanel(*engine);
  std::vector<int> announced;
  tarnfell::GameManager::OnSetCoin.Add(this, [&](int c) { announced.push_back(c); });
  Row r = MakeButton(Up::Damage, {120, 240});
  engine->Step(0.02f);
  announced.clear();
  r.button->Upgrade();
  EXPECT_EQ(StoredCoins(), 380);
  EXPECT_EQ(tarnfell::GameManager::Coin(), 380);
  EXPECT_EQ(announced, std::vector<int>{380});
  // Leaving the scene disables the manager, which stores its total.
  engine.reset();
  EXPECT_EQ(StoredCoins(), 380);
}

// On the menu: the store alone, and the coin counter shows the new total at
// once.
TEST_F(UpgradeTest, WithoutALevelAPurchaseWritesTheStoreOnly) {
  Coins(160);
  tarnfell::GameManager::Coin(9);  // what a previous level left in memory
  auto& counter = engine->CreateObject("Coins");
  auto& label = counter.AddComponent<platform::Text>();
  counter.AddComponent<tarnfell::CoinDisplay>();
  EXPECT_EQ(label.text, "$ 160");
  Row r = MakeButton(Up::Damage, {120, 240});
  r.button->Upgrade();
  EXPECT_EQ(StoredCoins(), 40);
  EXPECT_EQ(tarnfell::GameManager::Coin(), 9);
  EXPECT_EQ(label.text, "$ 40");
}

// The holder loads the stored gun at start and announces it; equipping
// stores the gun; SetGun only stores.
TEST_F(UpgradeTest, TheHolderEquipsTheStoredGun) {
  platform::Settings().SetInt("Gun", 2);
  std::vector<Gun> announced;
  GunDisplayManger::OnSetGun.Add(this, [&](const GunData& d) { announced.push_back(d.gun); });
  GunDisplayManger* holder = nullptr;
  engine->CreateObject("Guns", [&](platform::GameObject& o) { holder = &o.AddComponent<GunDisplayManger>(); });
  EXPECT_EQ(GunDisplayManger::instance.get(), holder);
  engine->Step(0.02f);
  ASSERT_EQ(announced, std::vector<Gun>{Gun::MiniGun});
  EXPECT_EQ(holder->currentGunData->damage, GunData::Load("Gun/MiniGun")->damage);
  holder->EquipeWepon(GunData::Load("Gun/M2Browning"));
  EXPECT_EQ(GunDisplayManger::gunId(), 1);
  holder->SetGun(0);
  EXPECT_EQ(GunDisplayManger::gunId(), 0);
  EXPECT_EQ(announced.size(), 2u);
  holder->UpdateGunData();
  EXPECT_EQ(announced.back(), Gun::M2Browning);
}

// A stored gun the game cannot read is left as it is: the holder starts on
// the default without writing, and an equip that would write over it is
// refused with the stored value, the equipped gun and the listeners as they were.
TEST_F(UpgradeTest, AnEquipTheStoreRefusesChangesNothing) {
  platform::Settings().SetString("Gun", "MiniGun");
  std::vector<Gun> announced;
  GunDisplayManger::OnSetGun.Add(this, [&](const GunData& d) { announced.push_back(d.gun); });
  GunDisplayManger* holder = nullptr;
  engine->CreateObject("Guns", [&](platform::GameObject& o) { holder = &o.AddComponent<GunDisplayManger>(); });
  engine->Step(0.02f);
  ASSERT_EQ(announced, std::vector<Gun>{Gun::AR});
  EXPECT_EQ(tarnfell::progress::FirstNotStored(), "") << "starting on the default writes nothing";
  EXPECT_FALSE(holder->EquipeWepon(GunData::Load("Gun/M2Browning")));
  EXPECT_EQ(announced, std::vector<Gun>{Gun::AR});
  EXPECT_EQ(holder->currentGunData->gun, Gun::AR);
  EXPECT_EQ(platform::Settings().GetString("Gun", ""), "MiniGun");
  EXPECT_NE(tarnfell::progress::FirstNotStored(), "");
}

// The upgrade panel stands the game still while open.
TEST_F(UpgradeTest, SavingTheUpgradePanelSetsTheTimeScale) {
  int saved = 0;
  tarnfell::UpgradeManager::OnSaveUpgrade.Add(this, [&] { ++saved; });
  auto& manager = engine->CreateObject("Upgrades").AddComponent<tarnfell::UpgradeManager>();
  manager.SaveUpgrade(true);
  EXPECT_EQ(engine->timeScale(), 0.0f);
  manager.SaveUpgrade(false);
  EXPECT_EQ(engine->timeScale(), 1.0f);
  EXPECT_EQ(saved, 2);
}

// The upgrade screen hides when the level starts. On level 1 its hint shows
// while some button can be used, and the first purchase hides it.
TEST_F(UpgradeTest, TheUpgradeScreenAndItsFirstPurchaseHint) {
  tarnfell::GameManager::Level(1);
  Coins(100);
  Row r = MakeButton(Up::Damage, {100, 200});
  platform::GameObject& hint = engine->CreateObject("Hint");
  hint.SetActive(false);
  tarnfell::UpgradeUI* ui = nullptr;
  platform::GameObject& screen = engine->CreateObject("UpgradeScreen", [&](platform::GameObject& o) {
    ui = &o.AddComponent<tarnfell::UpgradeUI>();
    ui->toActive.push_back(hint);
    auto& anim = o.AddComponent<platform::Animator>();
    ui->anim = anim;
  });
  engine->Step(0.02f);
  EXPECT_TRUE(hint.activeSelf());
  EXPECT_TRUE(ui->anim->enabled());
  r.button->Upgrade();
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_FALSE(ui->anim->enabled());

  tests::MakeEndPanel(*engine);
  engine->Step(0.02f);  // the manager's start raises OnStartGame
  EXPECT_FALSE(screen.activeSelf());
}

TEST_F(UpgradeTest, NoHintWhenNothingCanBeBought) {
  tarnfell::GameManager::Level(1);
  Coins(10);
  MakeButton(Up::Damage, {100, 200});
  platform::GameObject& hint = engine->CreateObject("Hint");
  engine->CreateObject("UpgradeScreen", [&](platform::GameObject& o) {
    o.AddComponent<tarnfell::UpgradeUI>().toActive.push_back(hint);
  });
  engine->Step(0.02f);
  EXPECT_FALSE(hint.activeSelf());
}

// The menu strip and the gun screen each sell the same upgrade. Whatever the
// order of taps, and even on a button still drawn as usable from before the
// other spent the coins, a purchase is decided on the coins stored at that
// moment: the total never goes below zero, and it always equals the start
// less the prices of the levels stored.
TEST_F(UpgradeTest, TwinButtonsNeverSpendWhatIsNotThere) {
  const std::vector<int32_t> cost{100, 200, 400, 800};
  auto spent = [&](int level) {
    int sum = 0;
    for (int l = 0; l < level; ++l) sum += cost[static_cast<size_t>(l)] * 2;  // the M2's prices
    return sum;
  };
  GunDisplayManger::gunId(static_cast<int>(Gun::M2Browning));
  Row buttons[] = {MakeButton(Up::Damage, cost), MakeButton(Up::Damage, cost), MakeButton(Up::Rate, cost),
                   MakeButton(Up::Rate, cost)};
  // Every sequence of three taps over the four buttons.
  for (int order = 0; order < 64; ++order) {
    SCOPED_TRACE("taps " + std::to_string(order % 4) + std::to_string(order / 4 % 4) + std::to_string(order / 16));
    Coins(400);
    for (Up u : {Up::Damage, Up::Rate}) platform::Settings().SetInt(UpgradeButton::Key(Gun::M2Browning, u), 0);
    for (Row& r : buttons) r.button->CheckCust();
    for (int tap : {order % 4, order / 4 % 4, order / 16}) {
      UpgradeButton& b = *buttons[tap].button;
      b.button->interactable = true;  // as drawn before the twin's purchase
      b.Upgrade();
      const int coins = StoredCoins();
      ASSERT_GE(coins, 0);
      EXPECT_EQ(coins, 400 - spent(UpgradeButton::GetLevel(Gun::M2Browning, Up::Damage)) -
                           spent(UpgradeButton::GetLevel(Gun::M2Browning, Up::Rate)));
    }
  }
}

// OnBuy is raised once the purchase is stored, so the twin that refreshes on
// it sees the new level and the smaller total, and is no longer usable at
// the old price.
TEST_F(UpgradeTest, OnBuyIsRaisedOnceThePurchaseIsStored) {
  tarnfell::GameManager::Level(6);
  Coins(400);
  GunDisplayManger::gunId(static_cast<int>(Gun::M2Browning));
  Row screen = MakeButton(Up::Damage, {100, 200, 400});
  Row strip = MakeButton(Up::Damage, {100, 200, 400});
  std::vector<std::pair<int, int>> heard;  // level and coins stored when OnBuy is raised
  UpgradeButton::OnBuy.Add(this, [&] {
    heard.emplace_back(UpgradeButton::GetLevel(Gun::M2Browning, Up::Damage), StoredCoins());
  });
  screen.button->button->onClick.Add(screen.button, &UpgradeButton::Upgrade);
  strip.button->button->onClick.Add(strip.button, &UpgradeButton::Upgrade);
  screen.button->button->Click();
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 200}}));
  EXPECT_EQ(strip.price->text, "$ 400");
  EXPECT_FALSE(strip.button->button->interactable);
  strip.button->button->Click();
  EXPECT_EQ(StoredCoins(), 200);
  EXPECT_EQ(heard.size(), 1u);
}

// A level stored as another type is left as it is: the purchase that would
// write over it is not made, and says which key stopped it.
TEST_F(UpgradeTest, APurchaseThatCannotBeStoredIsNotMade) {
  platform::CapturingLog log;
  Coins(1000);
  platform::Settings().SetFloat("ARDamage", 2.5f);
  Row r = MakeButton(Up::Damage, {100, 200, 400});
  int bought = 0;
  UpgradeButton::OnBuy.Add(this, [&] { ++bought; });
  ASSERT_TRUE(r.button->button->interactable);
  r.button->Upgrade();
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(StoredCoins(), 1000);
  EXPECT_EQ(platform::Settings().GetFloat("ARDamage", -1), 2.5f);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "the purchase of ARDamage level 1 not stored: \"ARDamage\""));
  EXPECT_NE(tarnfell::progress::FirstNotStored(), "");
}

}  // namespace
