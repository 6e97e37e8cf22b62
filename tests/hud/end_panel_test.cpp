// The end panel of "Main" as a player reads it: a win and a loss differ in
// colour and icon, the level played is named, and the summary lines have
// single spaces.

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/scenes/scenes.h"
#include "platform/settings/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"

namespace {

using tarnfell::GameManager;

class EndPanelTest : public tests::FlowFixture {
 protected:
  // What one finished panel showed, copied out so that it outlives the engine it was read from.
  struct Seen {
    platform::Color headline, icon;
    std::string sprite;
    std::string level, coins, kills;
  };
  // The parent must be called "Card", so an object of the same name elsewhere in the scene is not
  // taken for the panel's own.
  const platform::GameObject* Named(const std::string& name) {
    for (const platform::GameObject* o : engine->AllObjects())
      if (o->name() == name && o->transform().parent() && o->transform().parent()->gameObject().name() == "Card")
        return o;
    return nullptr;
  }
  // Plays "Main" to its end panel in the current engine. A second call needs a fresh engine and
  // reset statics first.
  Seen Play(bool win) {
    platform::Settings().SetInt("", 6);  // plays level 7
    tarnfell::RegisterGameScenes(*engine);
    engine->LoadScene("Main");
    Run(30, 1.0f / 60);
    GameManager* gm = GameManager::instance.get();
    EXPECT_NE(gm, nullptr);
    if (win)
      gm->WinGame();
    else
      gm->GameOver();
    // Six seconds of frames, so that the panel has opened and the lines have finished counting
    // before they are read.
    Run(60 * 6, 1.0f / 60);
    Seen s{};
    s.headline = Named("Result")->GetComponent<platform::Text>()->color;
    const auto* icon = Named("ResultIcon")->GetComponent<platform::Image>();
    s.icon = icon->color;
    s.sprite = icon->sprite ? icon->sprite->name() : "";
    s.level = Named("Level")->GetComponent<platform::Text>()->text;
    // Lines are kept in the engine's object order, which must give the coins first and the kills
    // second.
    std::vector<std::string> lines;
    for (const platform::GameObject* o : engine->AllObjects())
      if (o->name().rfind("EndText", 0) == 0)
        if (const auto* t = o->GetComponent<platform::Text>()) lines.push_back(t->text);
    EXPECT_EQ(lines.size(), 2u);
    // A failed EXPECT does not leave the function, so the size is checked again before indexing.
    if (lines.size() == 2) {
      s.coins = lines[0];
      s.kills = lines[1];
    }
    return s;
  }
};

TEST_F(EndPanelTest, AWinAndALossLookDifferentAndNameTheLevel) {
  const Seen won = Play(true);
  // The assignment destroys the first engine and its scene before the statics are reset for the
  // second play.
  engine = std::make_unique<platform::Engine>();
  tests::ResetGameStatics();
  const Seen lost = Play(false);

  EXPECT_EQ(won.level, "Level 7");
  EXPECT_EQ(lost.level, "Level 7") << "the level played, not the one a win stored";
  EXPECT_NE(won.headline, lost.headline);
  // Compares channels instead of exact colours, so the shades can change as long as green or red
  // leads.
  EXPECT_GT(won.headline.g, won.headline.r) << "a win is green";
  EXPECT_GT(lost.headline.r, lost.headline.g) << "a loss is red";
  EXPECT_EQ(won.icon, won.headline);
  EXPECT_FALSE(won.sprite.empty());
  EXPECT_FALSE(lost.sprite.empty());
  EXPECT_NE(won.sprite, lost.sprite) << "each has its icon";
  for (const Seen* s : {&won, &lost}) {
    EXPECT_EQ(s->coins.rfind("+$ ", 0), 0u) << s->coins;
    EXPECT_EQ(s->coins.find("  "), std::string::npos) << s->coins;
    EXPECT_EQ(s->coins.back() == ' ', false) << s->coins;
    // No enemy is shot in the half second before the end, so the count is zero.
    EXPECT_EQ(s->kills, "0 Kills");
  }
}

}  // namespace
