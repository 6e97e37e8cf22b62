/*
 * Flies missiles at the fixture's player and checks where they go, when they end and what the end
 * does to the player. A missile aims at the place the player had when it was fired, so moving the
 * player afterwards decides between hit and miss. Outcomes are read from the player's life, the
 * audio play count, the recorded haptics, the spawner's enemy list and the kill counter. Times are
 * counted in frames of 0.02 s, with checks placed just before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/missile.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/flow/scripted_random.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vec3;
using tarnfell::Missile;

// Damage is 20 against a life of 100, so one hit leaves 80 and an untouched player stays at 100.
class MissileTest : public tests::EnemyFixture {
 protected:
  // A missile at `at`, flying with flight time `time`; started after one frame.
  Missile& Launch(Vec3 at, float time, Vec3 offset = {0, 0, 0}, bool countKill = true) {
    // The fields are filled in while the object is being created, and Drop is called only after
    // that, so the flight begins with the missile fully set up.
    Missile* m = nullptr;
    engine->CreateObject("Missile", [&](GameObject& o) {
      m = &o.AddComponent<Missile>();
      m->health = 10;
      m->damage = 20;
      m->countKill = countKill;
      m->explosionFXName = "Explosion";
      m->missileOffset = offset;
      o.transform().SetPosition(at);
    });
    m->Drop(time);
    return *m;
  }
  int life() const { return player->life; }
};

// Its reach is strictly less than 1.5 from the player when it explodes; hit
// or not, the blast is heard and felt, and the missile is gone.
TEST_F(MissileTest, ExplodesAfterItsFlightTimeAndHurtsOnlyWithinReach) {
  // The goal is the player's old place with no offset, so the sideways move equals the distance at
  // the explosion. 1.5 itself must miss, which pins the comparison as strict.
  const struct {
    const char* name;
    float playerMovesX;
    bool hurts;
  } cases[] = {
      {"the player stands still", 0, true},
      {"moved 1.4", 1.4f, true},
      {"moved exactly 1.5", 1.5f, false},
      {"moved 4", 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->transform().SetPosition({0, 2, 0});
    player->life = 100;
    // Sounds and haptics add up over the cases, so each case compares with the counts it started
    // from.
    const int sounds = audio->playCount();
    const size_t felt = haptics->Count(platform::HapticPreset::Failure);
    Missile& m = Launch({10, 5, 60}, 3);
    Handle<GameObject> missile = m.gameObject();
    // This frame passes before the player moves, so the missile is already on its way to the old
    // place. It also counts toward the flight: 1 + 148 = 149 frames, or 2.98 s, and two more make
    // 3.02 s.
    engine->Step(kDt);
    player->transform().SetPosition({c.playerMovesX, 2, 0});
    ASSERT_EQ(spawn->enemies.size(), 1u);
    tests::Frames(*engine, 148, kDt);  // 2.98 s in: still flying, nearly there
    ASSERT_TRUE(missile);
    EXPECT_EQ(life(), 100);
    tests::Frames(*engine, 2, kDt);
    EXPECT_FALSE(missile);
    EXPECT_EQ(life(), c.hurts ? 80 : 100);
    EXPECT_EQ(audio->playCount(), sounds + 1);
    EXPECT_EQ(haptics->Count(platform::HapticPreset::Failure), felt + 1);
    EXPECT_TRUE(spawn->enemies.empty());
  }
}

TEST_F(MissileTest, FliesStraightAtItsGoalAndTurnsTowardItFirst) {
  // The player stands at (0, 2, 0), so the goal is (0, 1, 1). After 1 s of 3 the missile should be
  // at (0, 7, 27), after 2 s at (0, 4, 14).
  Missile& m = Launch({0, 10, 40}, 3, {0, -1, 1});
  // The goal is where the player stood when it was fired, plus the offset.
  player->transform().SetPosition({5, 2, 0});
  tests::Frames(*engine, 50, kDt);  // a third of the way
  const Vec3 goal{0, 1, 1};
  const Vec3 start{0, 10, 40};
  EXPECT_NEAR(platform::Distance(m.transform().position(), platform::Lerp(start, goal, 1.0f / 3)), 0, 1e-3f);
  // Turned back toward the player, pitched down by a fixed angle.
  EXPECT_LT(platform::Angle(m.transform().rotation(), platform::Euler(Missile::kPitch, 180, 0)), 0.05f);
  tests::Frames(*engine, 50, kDt);
  EXPECT_NEAR(platform::Distance(m.transform().position(), platform::Lerp(start, goal, 2.0f / 3)), 0, 1e-3f);
}

TEST_F(MissileTest, ShotDownItDoesNoHarmAndNeverExplodes) {
  Missile& m = Launch({0, 5, 30}, 3);
  Handle<GameObject> missile = m.gameObject();
  tests::Frames(*engine, 50, kDt);
  // Exactly the health that Launch sets, so one call is enough to bring it down.
  m.TakeDamage(10);
  engine->Step(kDt);
  EXPECT_FALSE(missile);
  EXPECT_TRUE(spawn->enemies.empty());
  // Runs well past the 3 s flight time, so an explosion still pending would show up in the checks
  // below.
  Seconds(5);
  EXPECT_EQ(life(), 100);
  EXPECT_EQ(audio->playCount(), 0);
  EXPECT_EQ(haptics->Count(platform::HapticPreset::Failure), 0u);
}

TEST_F(MissileTest, TheEndOfTheLevelTakesEveryMissileAwayHarmlessly) {
  std::vector<Handle<GameObject>> flying;
  // Flight times are 2, 3 and 4 s, so after 25 frames (0.5 s) all three are still in the air, and
  // the 5 s wait further down outlasts the longest.
  for (int i = 0; i < 3; ++i) flying.push_back(Launch({i * 4.0f, 6, 50}, 2 + i).gameObject());
  tests::Frames(*engine, 25, kDt);
  ASSERT_EQ(spawn->enemies.size(), 3u);
  tests::flow::ScopedDraws random;
  panel.manager->GameOver();
  engine->Step(kDt);
  for (const auto& m : flying) EXPECT_FALSE(m);
  Seconds(5);
  EXPECT_EQ(life(), 100);
  EXPECT_EQ(audio->playCount(), 0);
  EXPECT_EQ(haptics->Count(platform::HapticPreset::Failure), 0u);
}

TEST_F(MissileTest, AnExplosionCountsAsAKillOnlyWhenTheTemplateSaysSo) {
  for (bool countKill : {true, false}) {
    SCOPED_TRACE(countKill);
    // The same manager serves both passes, so the count is taken anew for each.
    const int kills = panel.manager->kills;
    Launch({0, 5, 30}, 1, {}, countKill);
    Seconds(1.1f);
    EXPECT_EQ(panel.manager->kills, kills + (countKill ? 1 : 0));
  }
}

TEST_F(MissileTest, ALaunchFliesToItsFirstPointThenDropsFromThere) {
  Missile* m = nullptr;
  engine->CreateObject("Missile", [&](GameObject& o) {
    m = &o.AddComponent<Missile>();
    m->damage = 20;
    m->explosionFXName = "Explosion";
  });
  Handle<GameObject> missile = m->gameObject();
  // The way to the first point takes a fifth of the time, 0.4 s, and the drop from there takes the
  // full 2 s. The end is therefore due at 2.4 s: still flying at 2.36 s, gone at 2.42 s.
  m->LaunchMissile({0, 20, 30}, 2);
  Seconds(0.4f);  // a fifth of the flight time
  EXPECT_NEAR(platform::Distance(m->transform().position(), {0, 20, 30}), 0, 1e-3f);
  Seconds(1.96f);
  ASSERT_TRUE(missile);
  Seconds(0.06f);
  EXPECT_FALSE(missile);
  EXPECT_EQ(life(), 80);
}

}  // namespace
