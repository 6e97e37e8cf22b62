// The gun: its firing clock in frames, the parts it picks under the centre
// of the screen (rocks shield, heads take triple), damage with bought
// upgrades, and the damage routine walking a list the physics step refills.

#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_part.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/hud/aim_ui.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/progression/upgrade_manager.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/settings/settings.h"
#include "platform/ui/image.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::EnemyAI;
using tarnfell::EnemyPart;
using tarnfell::PlayerShoot;
using platform::Vec3;

constexpr int kLayer = 8;

// An enemy whose hits are written down, in the order they came.
class Target : public EnemyAI {
 public:
  std::vector<int>* log = nullptr;
  int id = 0;
  void Die() override {}
  void OnStart() override {}

 protected:
  void OnTakeDamage() override {}
};

class ShootTest : public tests::FlowFixture {
 protected:
  ShootTest() {
    platform::Screen::SetSize(800, 600);
    input.AddSource(&script);
    panel = tests::MakeEndPanel(*engine);
    engine->CreateObject("Aim", [&](platform::GameObject& o) {
      aim = &o.AddComponent<tarnfell::AimUI>();
      aim->normalColor = platform::Color::White();
      aim->aimColor = platform::Color::Red();
      reticle = &o.AddComponent<platform::Image>();
      aim->aim.push_back(*reticle);
    });
    engine->CreateObject("Player", [&](platform::GameObject& o) { player = &o.AddComponent<tarnfell::Player>(); });
    engine->CreateObject("Sparks", [](platform::GameObject& o) {
      auto& pool = o.AddComponent<tarnfell::ExplosionPool>();
      pool.templateObject = platform::Prefab("Spark", [](platform::GameObject& s) {
        s.AddComponent<platform::ParticleSystem>().playOnAwake = false;
      });
      pool.count = 4;
    });
    // The camera at the player, looking down +Z; the gun on it.
    engine->CreateObject("Main Camera", [&](platform::GameObject& o) {
      o.SetTag("MainCamera");
      o.AddComponent<platform::Camera>();
      gun = &o.AddComponent<PlayerShoot>();
      gun->shootTime = 0.125f;
      gun->damagePerLevel = 5;
      gun->enemyLayer = platform::Layers::Bit(kLayer);
      gun->sparkPool = engine->Find("Sparks")->GetComponent<tarnfell::ExplosionPool>();
      gun->aimUI = *aim;
    });
    PlayerShoot::OnShot.Add(this, [this](const PlayerShoot&) { ++shots; });
  }
  ~ShootTest() override { platform::Screen::SetSize(1280, 720); }

  // A part of a new enemy (or of `owner`), a box on the gun's layer at `z`.
  EnemyPart& Part(float z, bool head = false, Target* owner = nullptr, const char* name = "Part") {
    Target* target = owner;
    if (!target) {
      engine->CreateObject("Enemy", [&](platform::GameObject& o) {
        target = &o.AddComponent<Target>();
        target->health = 1000;
        target->log = &hitLog;
        target->id = static_cast<int>(targets.size());
        targets.push_back(target);
      });
    }
    EnemyPart* part = nullptr;
    engine->CreateObject(name, [&](platform::GameObject& o) {
      o.transform().SetPosition({0, 0, z});
      o.SetLayer(kLayer);
      if (head) o.SetTag(std::string(EnemyPart::kHeadTag));
      o.AddComponent<platform::BoxCollider>().SetTrigger(true);
      part = &o.AddComponent<EnemyPart>();
      part->enemyAI = target;
    });
    return *part;
  }
  platform::GameObject& Rock(float z) {
    auto& o = engine->CreateObject("Rock", [&](platform::GameObject& r) {
      r.transform().SetPosition({0, 0, z});
      r.SetLayer(kLayer);
      r.SetTag("Rock");
      r.AddComponent<platform::BoxCollider>().SetSize({4, 4, 1});
    });
    return o;
  }
  int Damage(int target) const { return 1000 - targets[target]->health; }

  platform::InputSystem input{*engine};
  platform::ScriptedInput script;
  tests::EndPanel panel;
  tarnfell::AimUI* aim = nullptr;
  platform::Image* reticle = nullptr;
  tarnfell::Player* player = nullptr;
  PlayerShoot* gun = nullptr;
  std::vector<Target*> targets;
  std::vector<int> hitLog;
  int shots = 0;
};

// A shot comes on the first frame that finds the wait used up: the interval
// is shootTime rounded up to whole frames, plus one; lifting the finger
// starts the whole wait again.
TEST_F(ShootTest, TheFiringClockCountsInFrames) {
  const struct {
    float shootTime;
    int interval;  // frames of 1/32 s
  } cases[] = {{0.125f, 5}, {0.1f, 5}, {0.05f, 3}, {0.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shootTime);
    gun->shootTime = c.shootTime;
    const uint64_t down = engine->frameCount() + 2;
    script.Down(down, {400, 300});
    script.Up(down + 3 * c.interval, {400, 300});
    std::vector<uint64_t> at;
    for (int i = 0; i < 4 * c.interval + 4; ++i) {
      const int before = shots;
      engine->Step(1.0f / 32);
      if (shots > before) at.push_back(engine->frameCount() - down);
    }
    // A touch lasts from `down` to its end frame, which still counts as touched.
    std::vector<uint64_t> want;
    for (int k = 1; static_cast<int>(k * c.interval - 1) <= 3 * c.interval; ++k) want.push_back(k * c.interval - 1);
    EXPECT_EQ(at, want);
    shots = 0;
  }
}

// A rotary gun's barrels spin while the finger is down, at a speed the
// fire-rate combo sets from the shot interval.
TEST_F(ShootTest, TheBarrelSpinsWhileTheFingerIsDown) {
  auto& barrel = engine->CreateObject("Barrels").AddComponent<tarnfell::LocalRotate3DObject>();
  barrel.SetEnabled(false);
  gun->gunBarrel = barrel;
  gun->gunBarrelSpeed = 1000;
  script.Down(3, {400, 300}).Up(6, {400, 300});
  engine->RunFrames(2, 1.0f / 32);
  EXPECT_FALSE(barrel.enabled());
  engine->RunFrames(2, 1.0f / 32);
  EXPECT_TRUE(barrel.enabled());
  engine->RunFrames(3, 1.0f / 32);
  EXPECT_FALSE(barrel.enabled());
  gun->UpdateFireRate(0.09f, 1.2f);
  EXPECT_FLOAT_EQ(barrel.speed, 90.0f);
}

// A finger lifted part-way through the wait, and put down again, waits the
// whole interval once more.
TEST_F(ShootTest, ALiftStartsTheWholeWaitAgain) {
  // 0.125 s at 1/32 s a frame: a shot on the 5th frame of a touch.
  script.Down(2, {400, 300}).Up(5, {400, 300}).Down(8, {400, 300});
  std::vector<uint64_t> at;
  for (int i = 0; i < 16; ++i) {
    const int before = shots;
    engine->Step(1.0f / 32);
    if (shots > before) at.push_back(engine->frameCount());
  }
  EXPECT_EQ(at, (std::vector<uint64_t>{12}));
}

TEST_F(ShootTest, TwoFingersFireAsOne) {
  script.Down(2, {400, 300}, 0).Down(2, {100, 100}, 1);
  engine->RunFrames(11, 1.0f / 32);
  EXPECT_EQ(shots, 2);  // frames 6 and 11
}

// A rock shields what lies at least as far from the player as it does; a
// head takes three times the damage and counts a head shot.
TEST_F(ShootTest, RocksShieldAndHeadsTakeTriple) {
  Part(5);
  Part(7, true);
  Rock(12);
  Part(15);
  Part(20, true);
  engine->Step(0.02f);  // start, and a physics step picks the parts
  ASSERT_EQ(gun->enemys.size(), 2u);
  gun->Shoot();
  engine->Step(0.02f);
  EXPECT_EQ(Damage(0), gun->damage);
  EXPECT_EQ(Damage(1), 3 * gun->damage);
  EXPECT_EQ(Damage(2), 0);
  EXPECT_EQ(Damage(3), 0);
  EXPECT_EQ(panel.manager->headshot, 1);
}

// Gun damage 10 (the AR's asset), 5 per level, level 2 bought: 20 on a body,
// 60 on a head; a purchase read again on saving the upgrade panel.
TEST_F(ShootTest, DamageGrowsWithBoughtUpgrades) {
  platform::Settings().SetInt("ARDamage", 2);
  Part(5);
  Part(6, true);
  engine->Step(0.02f);
  ASSERT_EQ(gun->gunData->damage, 10);
  EXPECT_EQ(gun->damage, 20);
  gun->Shoot();
  engine->Step(0.02f);
  EXPECT_EQ(Damage(0), 20);
  EXPECT_EQ(Damage(1), 60);
  platform::Settings().SetInt("ARDamage", 3);
  tarnfell::UpgradeManager::OnSaveUpgrade.Raise();
  EXPECT_EQ(gun->damage, 25);
}

// One part now, each further one an end of frame later, read afresh from
// the list at each step: what the next physics step put there is what the
// routine finds.
TEST_F(ShootTest, TheDamageRoutineWalksTheListAsThePhysicsStepRefillsIt) {
  Target* boat = nullptr;
  EnemyPart& body = Part(5);
  boat = static_cast<Target*>(body.enemyAI.get());
  Part(6, true, boat, "Head");
  EnemyPart& third = Part(8);
  EnemyPart& fourth = Part(9);
  fourth.gameObject().SetActive(false);
  engine->Step(0.02f);
  ASSERT_EQ(gun->enemys.size(), 3u);

  gun->Shoot();  // between frames: the first part at once
  EXPECT_EQ(Damage(0), gun->damage);
  engine->Step(0.02f);  // its end of frame: the head
  EXPECT_EQ(Damage(0), 4 * gun->damage) << "one enemy, hit once per part";
  // Before the next frame's physics step: the third part leaves the line and
  // another takes its place.
  third.transform().SetPosition({30, 0, 8});
  fourth.gameObject().SetActive(true);
  engine->Step(0.02f);
  EXPECT_EQ(Damage(1), 0) << "the part that left is not hit";
  EXPECT_EQ(Damage(2), gun->damage) << "the part now at that place in the list is";
  engine->Step(0.02f);  // past the end of the list
  EXPECT_EQ(gun->runningRoutineCount(), 0u);
}

// Overlapping shots each walk the list at their own index; a part destroyed
// between the physics step and its turn is skipped.
TEST_F(ShootTest, OverlappingRoutinesAndAPartThatIsGone) {
  Part(5);
  EnemyPart& second = Part(6);
  Part(7);
  engine->Step(0.02f);
  gun->Shoot();
  gun->Shoot();
  EXPECT_EQ(gun->runningRoutineCount(), 2u);
  engine->DestroyImmediate(second.gameObject());
  engine->Step(0.02f);
  engine->Step(0.02f);
  EXPECT_EQ(Damage(0), 2 * gun->damage);
  EXPECT_EQ(Damage(1), 0);
  EXPECT_EQ(Damage(2), 2 * gun->damage);
}

// With nothing under the centre the reticle keeps its normal colour, and a
// shot still pulses it, vibrates and throws a spark where the spark ray
// strikes, hurting nobody and showing no hit marker.
TEST_F(ShootTest, ReticleColourAndAShotAtNothing) {
  platform::Haptics::SetBackend(nullptr);
  auto& wall = engine->CreateObject("Wall", [](platform::GameObject& o) {
    o.transform().SetPosition({0, 0, 30});
    o.AddComponent<platform::BoxCollider>().SetSize({50, 50, 1});  // layer 0: not the gun's
  });
  engine->Step(0.02f);
  EXPECT_EQ(reticle->color, platform::Color::White());
  int hits = 0;
  PlayerShoot::OnHitEnemy.Add(this, [&](EnemyAI&, bool, int) { ++hits; });
  gun->Shoot();
  engine->Step(0.02f);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(aim->runningRoutineCount(), 1u) << "the pulse, and no hit marker";
  EXPECT_EQ(platform::Haptics::Recorder()->Count(platform::HapticPreset::MediumImpact), 1u);
  const auto* pool = engine->Find("Sparks")->GetComponent<tarnfell::ExplosionPool>();
  EXPECT_EQ(pool->poolQueue().size(), 3u);
  (void)wall;

  Part(10);
  engine->Step(0.02f);
  EXPECT_EQ(reticle->color, platform::Color::Red());
  Rock(5);
  engine->Step(0.02f);
  EXPECT_EQ(reticle->color, platform::Color::Red()) << "a rock under the centre takes the aiming colour too";
  EXPECT_TRUE(gun->enemys.empty());
}

}  // namespace
