// The player's life, regeneration, combo, sounds and its part in the start
// and end of a level.

#include <gtest/gtest.h>

#include <vector>

#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "tests/common/engine_fixture.h"
#include "tests/common/recording_audio.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::GameManager;
using tarnfell::Player;

class PlayerTest : public tests::FlowFixture {
 protected:
  Player& MakePlayer(int life = 100, const std::function<void(Player&)>& set = {}) {
    Player* out = nullptr;
    engine->CreateObject("Player", [&](platform::GameObject& o) {
      auto& p = o.AddComponent<Player>();
      p.life = life;
      p.playerTakeDamageAnimator = o.AddComponent<platform::Animator>();
      if (set) set(p);
      out = &p;
    });
    return *out;
  }
};

// The life rule, from a player of 100 at most: below half a hit takes half
// its damage, at half or above the full damage but never down to 0, more
// than the life leaves 1, and only a hit at exactly 1 life kills.
TEST_F(PlayerTest, TheLifeRule) {
  const struct {
    int life, damage, after;
    bool killed;
  } cases[] = {
      {100, 30, 70, false},  // at or above half: the full damage
      {70, 30, 40, false},
      {40, 30, 25, false},   // below half: half of it
      {25, 30, 1, false},    // more than the life: 1 is left
      {1, 0, 0, true},       // at 1 any hit kills, even of 0
      {1, 50, 0, true},
      {60, 60, 1, false},    // a hit equal to the life leaves 1
      {50, 50, 1, false},    // exactly half counts as half or above
      {50, 10, 40, false},
      {49, 10, 44, false},   // just below half
      {10, 10, 5, false},
      {10, 1, 10, false},    // 1 / 2 truncates to nothing
      {0, 40, 0, false},     // a dead player takes no more hits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.life << " hit for " << c.damage);
    engine = std::make_unique<platform::Engine>();
    tests::ResetGameStatics();
    const tests::EndPanel panel = tests::MakeEndPanel(*engine);
    Player& p = MakePlayer(100);
    p.life = c.life;
    p.lifeTimer = 3;
    EXPECT_EQ(p.TakeDamage(nullptr, c.damage), c.killed);
    EXPECT_EQ(p.life, c.after);
    EXPECT_EQ(p.lifeTimer, 0) << "every hit restarts the quiet time";
    EXPECT_EQ(panel.manager->endGame(), c.killed);
    const bool alive = c.life > 0 && !c.killed;
    EXPECT_EQ(p.playerTakeDamageAnimator->TriggerCount("TakeDamage"), alive ? 1 : 0);
  }
}

TEST_F(PlayerTest, CreationAnnouncesTheStartingLifeAndSetsTheMaximum) {
  std::vector<int> announced;
  Player::OnSetLife.Add(this, [&](int v) { announced.push_back(v); });
  Player& p = MakePlayer(80);
  EXPECT_EQ(Player::instance.get(), &p);
  EXPECT_EQ(p.maxLife, 80.0f);
  EXPECT_EQ(announced, std::vector<int>{80});
  p.life = 20;
  EXPECT_FLOAT_EQ(Player::NormalizedLife(), 0.25f);
}

// After timeToHeal quiet seconds life grows by toHeal, then again every
// timeToHeal seconds, up to the maximum; a hit restarts the wait.
TEST_F(PlayerTest, RegenerationAfterAQuietSpellUpToTheMaximum) {
  tests::MakeEndPanel(*engine);
  Player& p = MakePlayer(100, [](Player& pl) {
    pl.timeToHeal = 1.0f;
    pl.toHeal = 30;
  });
  p.life = 50;
  const float dt = 0.25f;
  Run(4, dt);  // lifeTimer 1.0: not yet above timeToHeal
  EXPECT_EQ(p.life, 50);
  Run(1, dt);
  EXPECT_EQ(p.life, 80);
  Run(4, dt);
  EXPECT_EQ(p.life, 80);
  p.TakeDamage(nullptr, 10);  // at 80: the full damage
  EXPECT_EQ(p.life, 70);
  Run(4, dt);
  EXPECT_EQ(p.life, 70) << "the hit restarted the wait";
  Run(1, dt);
  EXPECT_EQ(p.life, 100) << "clamped to the maximum";
  Run(20, dt);
  EXPECT_EQ(p.life, 100);
}

TEST_F(PlayerTest, RegenerationNeverRaisesTheDead) {
  tests::MakeEndPanel(*engine);
  Player& p = MakePlayer(100, [](Player& pl) { pl.timeToHeal = 0.5f; });
  p.life = 0;
  Run(20, 0.25f);
  EXPECT_EQ(p.life, 0);
}

// Three steps of 0.1 shorten the interval to 0.9, 0.8 and 0.7 of the base
// captured at the first step, and the animation speed alike; a fourth step
// changes nothing and announces nothing.
TEST_F(PlayerTest, TheFireRateComboShortensTheIntervalUpToItsCap) {
  tarnfell::PlayerShoot* shoot = nullptr;
  platform::Animator* camAnim = nullptr;
  engine->CreateObject("Gun", [&](platform::GameObject& o) {
    shoot = &o.AddComponent<tarnfell::PlayerShoot>();
    shoot->shootTime = 0.5f;
    camAnim = &o.AddComponent<platform::Animator>();
    camAnim->SetFloat("ShootSpeed", 2.0f);
    shoot->cameraAnimator = *camAnim;
  });
  Player& p = MakePlayer(100, [&](Player& pl) {
    pl.maxCombo = 3;
    pl.powerUpMult = 0.1f;
    pl.playerShoot = shoot;
  });
  std::vector<int> counts;
  Player::OnAddComboo.Add(this, [&](int c) { counts.push_back(c); });
  const float want[] = {0.45f, 0.4f, 0.35f, 0.35f};
  for (float w : want) {
    p.StartFireRatePowerUp();
    EXPECT_FLOAT_EQ(shoot->shootTime, w);
    EXPECT_FLOAT_EQ(camAnim->GetFloat("ShootSpeed"), 2.0f * w / 0.5f);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.powerUpCombo, 3);
}

TEST_F(PlayerTest, ShotSoundsPlayAtARandomPitchThatIsThenPutBack) {
  tests::RecordingAudio audio(*engine);
  tests::ScopedRandom random;
  random.script().floats = {1.13f};
  Player& p = MakePlayer(100, [](Player& pl) {
    pl.audioSource = pl.gameObject().AddComponent<platform::AudioSource>();
    pl.minPitch = 0.9f;
    pl.maxPitch = 1.2f;
    for (const char* c : {"rifle shot", "heavy shot", "rotary shot"})
      pl.shootSound.push_back(std::make_shared<tarnfell::Sound>(platform::Clips::ByName(c)));
  });
  p.PlayShootSound(1);
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].clip, "heavy shot");
  EXPECT_FLOAT_EQ(audio.played()[0].pitch, 1.13f);
  EXPECT_EQ(p.audioSource->pitch, 1.0f);
  p.PlayShootSound(7);  // no such gun: nothing plays
  EXPECT_EQ(audio.played().size(), 1u);
}

// The rig's components wait, disabled, for the start; the end of the level
// destroys them.
TEST_F(PlayerTest, TheStartWakesTheRigAndTheEndRemovesIt) {
  tests::RecordingAudio audio(*engine);
  tests::MakeEndPanel(*engine);
  platform::Handle<platform::Component> held;
  Player& p = MakePlayer(100, [&](Player& pl) {
    auto& anim = pl.gameObject().AddComponent<platform::Animator>();
    anim.SetEnabled(false);
    pl.startWeaponAnimator = anim;
    auto& src = pl.gameObject().AddComponent<platform::AudioSource>();
    pl.audioSource = src;
    pl.gunStartSound = std::make_shared<tarnfell::Sound>(platform::Clips::GunCock());
    pl.toDestroy.push_back(held = &anim);
  });
  EXPECT_FALSE(held->enabled());
  engine->Step(0.02f);  // the manager's start raises OnStartGame
  EXPECT_TRUE(held->enabled());
  EXPECT_EQ(audio.clips(), std::vector<std::string>{"gun cock"});
  GameManager::instance->WinGame();
  engine->Step(0.02f);
  EXPECT_FALSE(held);
  EXPECT_TRUE(p.isActiveAndEnabled());
}

// With a convoy to look at, the start first turns the player toward it (and
// the camera with it); the rig wakes when the turn ends, and the start sound
// plays at both ends of the turn.
TEST_F(PlayerTest, AConvoyStartTurnsTowardItFirst) {
  tests::RecordingAudio audio(*engine);
  tests::MakeEndPanel(*engine);
  platform::GameObject& convoy = engine->CreateObject("Convoy");
  convoy.transform().SetPosition({-10, 0, 0});  // to the left: a yaw of 270
  platform::Handle<platform::Component> held;
  platform::Camera* cam = nullptr;
  Player& p = MakePlayer(100, [&](Player& pl) {
    pl.isConvoy = true;
    pl.convoyToLook = convoy;
    pl.convoyToLookTime = 0.5f;
    pl.audioSource = pl.gameObject().AddComponent<platform::AudioSource>();
    pl.gunStartSound = std::make_shared<tarnfell::Sound>(platform::Clips::GunCock());
    auto& anim = pl.gameObject().AddComponent<platform::Animator>();
    anim.SetEnabled(false);
    pl.toDestroy.push_back(held = &anim);
    auto& c = engine->CreateObject("Main Camera");
    c.SetTag("MainCamera");
    cam = &c.AddComponent<platform::Camera>();
  });
  engine->Step(0.1f);  // the manager's start
  EXPECT_FALSE(p.isConvoy);
  EXPECT_FALSE(held->enabled());
  EXPECT_EQ(audio.played().size(), 1u);
  Run(5, 0.1f);
  EXPECT_TRUE(held->enabled());
  EXPECT_EQ(audio.played().size(), 2u);
  EXPECT_NEAR(p.transform().forward().x, -1.0f, 1e-3f);
  EXPECT_NEAR(cam->transform().forward().x, -1.0f, 1e-3f);
}

// A skin component standing in for the identity integration's.
class FakeSkin : public tarnfell::GunSkin {
 public:
  std::vector<std::string> dressed;
  void UpdateSkin(const tarnfell::KeltoDNADefaultItem& item) override {
    dressed.push_back(item.classical_element.value_or(""));
  }
};

TEST_F(PlayerTest, TheGunShowsTheEquippedItemOrTheDefaultLook) {
  tarnfell::KeltoDNADefaultItem fire, water;
  fire.classical_element = "fire";
  water.classical_element = "water";
  platform::Event<const tarnfell::KeltoDNADefaultItem&> equipped;
  const tarnfell::KeltoDNADefaultItem* current = nullptr;
  tarnfell::EquippedItems::current = [&] { return current; };
  tarnfell::EquippedItems::onEquipped = &equipped;
  struct Restore {
    ~Restore() {
      tarnfell::EquippedItems::current = nullptr;
      tarnfell::EquippedItems::onEquipped = nullptr;
    }
  } restore;

  const auto make = [&] {
    FakeSkin* skin = nullptr;
    platform::GameObject* look = nullptr;
    MakePlayer(100, [&](Player& pl) {
      skin = &pl.gameObject().AddComponent<FakeSkin>();
      pl.skinManager = skin;
      look = &engine->CreateObject("Default");
      look->SetActive(false);
      pl.defaultObject = look;
    });
    return std::make_pair(skin, look);
  };
  auto [bare, bareLook] = make();
  EXPECT_TRUE(bareLook->activeSelf());
  EXPECT_TRUE(bare->dressed.empty());

  current = &fire;
  auto [dressed, dressedLook] = make();
  EXPECT_FALSE(dressedLook->activeSelf());
  EXPECT_EQ(dressed->dressed, std::vector<std::string>{"fire"});
  equipped.Raise(water);
  EXPECT_EQ(dressed->dressed, (std::vector<std::string>{"fire", "water"}));
  dressed->GetComponent<Player>()->SetEnabled(false);
  equipped.Raise(fire);
  EXPECT_EQ(dressed->dressed.size(), 2u) << "a disabled player no longer listens";
}

}  // namespace
