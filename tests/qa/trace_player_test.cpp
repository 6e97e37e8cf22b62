// The player's events in the event log: each with the fields outside tools
// read, and ids that tie a power-up's appearance to its taking and a hit to
// the enemy it struck.

#include <gtest/gtest.h>

#include <sstream>

#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_part.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/player/power_up.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/upgrade_button.h"
#include "game/qa/trace.h"
#include "platform/anim/animator.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using nlohmann::json;

// Builds a gun, a player and a boat with a head by hand, takes them through a shot, a hit on the
// player, healing, a power-up and a purchase, and checks the log line each leaves. The log is
// attached before the objects exist, so events from their setup are recorded too. Settings come
// first, since the equipped gun and the coins in the log follow from them.
class TracePlayerTest : public tests::FlowFixture {
 protected:
  // Parses the whole log anew on each call and keeps the lines of one event in written order. An
  // event that did not occur gives an empty vector, so callers assert the size before they index.
  std::vector<json> Lines(const char* event) const {
    std::vector<json> out;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line);
      if (j["event"] == event) out.push_back(std::move(j));
    }
    return out;
  }
  std::ostringstream text;
};

TEST_F(TracePlayerTest, ShotsHitsLifePowerUpsCombosPurchasesAndGuns) {
  platform::Settings().SetInt("Coin", 1000);
  platform::Settings().SetInt("Gun", 1);
  tarnfell::qa::TraceLog log(*engine, text);
  log.Attach();
  tests::MakeEndPanel(*engine);
  tarnfell::PlayerShoot* gun = nullptr;
  // The gun is made before the player because the player's setup stores the pointer to it.
  engine->CreateObject("Gun", [&](platform::GameObject& o) {
    gun = &o.AddComponent<tarnfell::PlayerShoot>();
    gun->shootTime = 0.5f;
    gun->cameraAnimator = o.AddComponent<platform::Animator>();
  });
  tarnfell::Player* player = nullptr;
  engine->CreateObject("Player", [&](platform::GameObject& o) {
    player = &o.AddComponent<tarnfell::Player>();
    player->playerShoot = gun;
    player->timeToHeal = 0.1f;
    player->toHeal = 7;
  });
  engine->CreateObject("Guns").AddComponent<tarnfell::GunDisplayManger>();
  tarnfell::EnemyAI* enemy = nullptr;
  engine->CreateObject("Boat", [&](platform::GameObject& o) {
    enemy = &o.AddComponent<tarnfell::EnemyAI>();
    auto& head = engine->CreateObject("Head");
    head.transform().SetParent(&o.transform());
    head.SetTag("EnemyAI_Head");
    head.AddComponent<tarnfell::EnemyPart>().enemyAI = enemy;
  });
  engine->Step(0.02f);

  // The target is put in the gun's list by hand, so the shot needs no aiming. Child 0 of the boat
  // is the head parented to it above.
  gun->enemys = {enemy->transform().GetChild(0).gameObject().GetComponent<tarnfell::EnemyPart>()};
  gun->Shoot();
  player->TakeDamage(nullptr, 30);
  engine->RunFrames(10, 0.02f);  // regeneration after 0.1 s
  tarnfell::FireRatePowerUp* pick = nullptr;
  engine->CreateObject("Pick", [&](platform::GameObject& o) { pick = &o.AddComponent<tarnfell::FireRatePowerUp>(); });
  engine->Step(0.02f);
  // Damage is how the power-up gets taken; this one call leads to both the powerup_taken and the
  // combo line.
  pick->TakeDamage(5);
  engine->CreateObject("Buy", [&](platform::GameObject& o) {
    o.AddComponent<platform::Button>();
    auto& b = o.AddComponent<tarnfell::UpgradeButton>();
    b.upgrade = tarnfell::UpgradeButton::Upgrades::Damage;
    // The purchase is logged with the second entry as its price: 1000 coins less 200 leaves the
    // 800 expected below.
    b.cost = {100, 200};
  }).GetComponent<tarnfell::UpgradeButton>()->Upgrade();
  log.Detach();

  const auto shots = Lines("shot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]["gun"], "M2Browning");
  // 0.5 has an exact binary form, so the float written and the double read compare equal.
  EXPECT_EQ(shots[0]["shoot_time"], 0.5);
  const auto hits = Lines("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["head"], true);
  EXPECT_EQ(hits[0]["damage"], 3 * gun->damage);
  // The id is that of the boat, although the part struck was its head. IdOf still knows the object
  // after Detach.
  EXPECT_EQ(hits[0]["id"], log.IdOf(enemy->gameObject()));
  ASSERT_EQ(Lines("player_hit").size(), 1u);
  EXPECT_EQ(Lines("player_hit")[0]["damage"], 30);
  EXPECT_EQ(Lines("player_hit")[0]["life_before"], 100);
  EXPECT_EQ(Lines("player_hit")[0]["life_after"], 70);
  const auto heals = Lines("player_heal");
  // The ten frames cover 0.2 s, room for more than one heal at 0.1 s, so just the first is
  // checked: 100 - 30 + 7 = 77.
  ASSERT_FALSE(heals.empty());
  EXPECT_EQ(heals[0]["source"], "regen");
  EXPECT_EQ(heals[0]["life_after"], 77);
  const auto spawned = Lines("powerup_spawned"), taken = Lines("powerup_taken");
  ASSERT_EQ(spawned.size(), 1u);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(spawned[0]["type"], "FireRatePowerUp");
  EXPECT_EQ(taken[0]["id"], spawned[0]["id"]);
  const auto combos = Lines("combo");
  ASSERT_EQ(combos.size(), 1u);
  EXPECT_EQ(combos[0]["count"], 1);
  // The power-up cuts the time between shots by the share powerUpMult; a share of 0.2 would turn
  // 0.5 into 0.4.
  EXPECT_FLOAT_EQ(combos[0]["shoot_time"].get<float>(), 0.5f * (1 - player->powerUpMult));
  const auto bought = Lines("purchase");
  ASSERT_EQ(bought.size(), 1u);
  json want = json::parse(R"({"event": "purchase", "gun": "M2Browning", "upgrade": "Damage", "level": 1,
                              "price": 200, "coins": 800})");
  // The whole object is compared, so an extra or missing field fails too. Frame and time are
  // copied over because they depend on how many steps ran before.
  want["frame"] = bought[0]["frame"];
  want["t"] = bought[0]["t"];
  EXPECT_EQ(bought[0], want);
  const auto equipped = Lines("equip_gun");
  ASSERT_EQ(equipped.size(), 1u);
  EXPECT_EQ(equipped[0]["gun"], "M2Browning");
}

}  // namespace
