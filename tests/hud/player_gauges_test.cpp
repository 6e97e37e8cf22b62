// The player's gauges: the combo counter, the life text following the
// player's life, and the life bar trailing it.

#include <gtest/gtest.h>

#include <functional>

#include "game/hud/gauges/player_gauges.h"
#include "game/player/player.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"

namespace {

using platform::GameObject;
using tarnfell::Player;

class PlayerGaugesTest : public tests::FlowFixture {
 protected:
  Player& MakePlayer(int life, int maxCombo = 3) {
    Player* out = nullptr;
    engine->CreateObject("Player", [&](GameObject& o) {
      auto& p = o.AddComponent<Player>();
      p.life = life;
      p.maxCombo = maxCombo;
      out = &p;
    });
    return *out;
  }
  platform::Text& MakeLifeText() {
    platform::Text* out = nullptr;
    engine->CreateObject("LifeText", [&](GameObject& o) {
      out = &o.AddComponent<platform::Text>();
      out->text = "authored";
      o.AddComponent<tarnfell::LifeDisplay>();
    });
    return *out;
  }
};

// The text follows every change of life, whatever its cause; a display made
// after the player reads the player's life at once.
TEST_F(PlayerGaugesTest, TheLifeTextFollowsEveryLifeChange) {
  platform::Text& early = MakeLifeText();
  Player& player = MakePlayer(100);
  player.timeToHeal = 1;
  player.toHeal = 5;
  EXPECT_EQ(early.text, "100 / 100");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* text;
  };
  const Step steps[] = {
      {"a hit", [&] { player.TakeDamage(nullptr, 30); }, "70 / 100"},
      {"a hit below half", [&] { player.TakeDamage(nullptr, 40); player.TakeDamage(nullptr, 20); }, "20 / 100"},
      {"regeneration", [&] { Run(70, 0.02f); }, "25 / 100"},
      {"healing", [&] { player.Heal(10); }, "35 / 100"},
      {"a hit above the life", [&] { player.TakeDamage(nullptr, 90); }, "1 / 100"},
      {"the lethal hit", [&] { player.TakeDamage(nullptr, 0); }, "0 / 100"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(early.text, s.text) << s.what;
  }
  platform::Text& late = MakeLifeText();
  EXPECT_EQ(late.text, "0 / 100");
  // A maximum that is not whole prints its decimals.
  player.maxLife = 50.5f;
  early.gameObject().GetComponent<tarnfell::LifeDisplay>()->Set(40);
  EXPECT_EQ(early.text, "40 / 50.5");
}

TEST_F(PlayerGaugesTest, TheComboCounterCountsUpToTheMaximum) {
  platform::Text* text = nullptr;
  engine->CreateObject("Combo", [&](GameObject& o) {
    text = &o.AddComponent<platform::Text>();
    o.AddComponent<tarnfell::ComboUI>().text = *text;
  });
  Player& player = MakePlayer(100, 3);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    player.StartFireRatePowerUp();
    seen.push_back(text->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "3", "3"}));
}

// A hit from full to half life: the bar falls at `speed` a second instead of
// jumping, and shows nothing before the level starts.
TEST_F(PlayerGaugesTest, TheLifeBarTrailsAHitAtItsSpeed) {
  platform::Image* fill = nullptr;
  GameObject* shown = nullptr;
  engine->CreateObject("Life", [&](GameObject& o) {
    GameObject& bar = engine->CreateObject("Bar");
    bar.transform().SetParent(&o.transform(), false);
    bar.SetActive(false);
    shown = &bar;
    fill = &bar.AddComponent<platform::Image>();
    fill->type = platform::Image::Type::Filled;
    auto& gauge = o.AddComponent<tarnfell::PlayerBar>();
    gauge.speed = 0.5f;
    gauge.image = *fill;
  });
  Player& player = MakePlayer(100);
  Run(5, 0.02f);
  EXPECT_FALSE(shown->activeSelf());
  tarnfell::GameManager::OnStartGame.Raise();
  EXPECT_TRUE(shown->activeSelf());
  Run(1, 0.02f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  player.TakeDamage(nullptr, 50);
  ASSERT_EQ(player.life, 50);
  Run(25, 0.02f);  // half a second
  EXPECT_NEAR(fill->fillAmount, 0.75f, 1e-4f);
  Run(25, 0.02f);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-4f);
  Run(25, 0.02f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
  // Healing rises at the same pace.
  player.Heal(20);
  Run(10, 0.02f);
  EXPECT_NEAR(fill->fillAmount, 0.6f, 1e-4f);
}

}  // namespace
