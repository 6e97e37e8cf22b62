// The autopilot's machinery on a small rig: a camera turned by dragging, as
// the gun is, and a few boxes that can be shot. It finds what is on the
// screen through the camera, turns the reticle onto its choice by dragging
// finger 0, learns how far a drag turns whatever the sensitivity, holds the
// finger down while something is under the reticle, and lifts it when
// nothing is left.

#include <gtest/gtest.h>

#include "game/enemies/enemy_ai.h"
#include "game/flow/explosion_pool.h"
#include "game/qa/autopilot.h"
#include "platform/input/screen.h"
#include "platform/render/mesh_renderer.h"
#include "tests/flow/flow_fixture.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using tarnfell::qa::Autopilot;

// Turns its object by the first finger's movement, within limits, the way
// a drag aims the gun: `turn` degrees per pixel (negative inverts an axis).
class DragAim : public platform::Component {
 public:
  Vec2 turn{0.03f, 0.03f};
  float yaw = 0, pitch = 0;

 private:
  void Update() override {
    if (platform::Input::touchCount() == 0) return;
    const Vec2 d = platform::Input::GetTouch(0).deltaPosition;
    yaw = platform::Clamp(yaw + d.x * turn.x, -80, 80);
    pitch = platform::Clamp(pitch - d.y * turn.y, -40, 40);
    transform().SetLocalEulerAngles({pitch, yaw, 0});
  }
};

// Counts the frames the finger was down.
class FingerWatch : public platform::Component {
 public:
  int downFrames = 0;

 private:
  void Update() override { downFrames += platform::Input::touchCount() > 0; }
};

// Counts the times the finger went down.
class TouchCount : public platform::Component {
 public:
  int touches = 0;

 private:
  void Update() override {
    touches += platform::Input::touchCount() > 0 && platform::Input::GetTouch(0).phase == platform::TouchPhase::Began;
  }
};

// Moves its object steadily, as a boat crossing the view does.
class Drift : public platform::Component {
 public:
  Vec3 velocity{0, 0, 0};

 private:
  void Update() override { transform().Translate(velocity * platform::Engine::Current().deltaTime(), platform::Space::World); }
};

class Target : public tarnfell::EnemyAI {};

tarnfell::qa::AutopilotStyle Style(float lookInterval, float followMotion) {
  auto style = tarnfell::qa::AutopilotStyle::Load();
  style.lookInterval = lookInterval;
  style.followMotion = followMotion;
  return style;
}

class AutopilotTest : public tests::FlowFixture {
 protected:
  void Build(Vec2 turn) {
    platform::Screen::SetSize(960, 540);
    GameObject& rig = engine->CreateObject("Rig");
    aim = &rig.AddComponent<DragAim>();
    aim->turn = turn;
    GameObject& cam = engine->CreateObject("Main Camera");
    cam.transform().SetParent(&rig.transform(), false);
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<platform::Camera>();
    camera->fieldOfView = 50;
    watch = &rig.AddComponent<FingerWatch>();
    engine->CreateObject("Explosion").AddComponent<tarnfell::ExplosionPool>();
  }
  Target& AddTarget(const char* name, Vec3 at) {
    GameObject& o = engine->CreateObject(name);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale({2, 2, 2});
    o.AddComponent<platform::MeshRenderer>().mesh = platform::Meshes::Box();
    auto& t = o.AddComponent<Target>();
    t.explosionFXName = "Explosion";
    return t;
  }
  // Where `t` is on the screen now.
  Vec2 OnScreen(const Target& t) const { return Vec2(camera->WorldToScreenPoint(t.transform().position())); }
  using GameObject = platform::GameObject;

  DragAim* aim = nullptr;
  platform::Camera* camera = nullptr;
  FingerWatch* watch = nullptr;
};

TEST_F(AutopilotTest, TurnsOntoATargetAndHoldsTheFingerDownOnIt) {
  const struct {
    const char* name;
    Vec2 turn;
  } rigs[] = {{"usual", {0.03f, 0.03f}}, {"slow", {0.008f, 0.01f}}, {"fast", {0.09f, 0.07f}},
              {"inverted", {-0.03f, -0.04f}}};
  for (const auto& r : rigs) {
    SCOPED_TRACE(r.name);
    tests::ResetGameStatics();
    engine = std::make_unique<platform::Engine>();
    platform::InputSystem input(*engine);
    Autopilot pilot(*engine);
    input.AddSource(&pilot);
    Build(r.turn);
    // Up and to the right, well away from the centre.
    Target& boat = AddTarget("Boat(Clone)", {14, 6, 40});
    ASSERT_GT(glm::distance(OnScreen(boat), Vec2(480, 270)), 150.0f);
    engine->RunFrames(240, 1.0f / 60.0f);
    EXPECT_LT(glm::distance(OnScreen(boat), Vec2(480, 270)), 6.0f);
    EXPECT_TRUE(pilot.fingerDown());
    EXPECT_TRUE(pilot.onTarget());
    EXPECT_NEAR(pilot.turnPerPixel().x, r.turn.x, std::abs(r.turn.x) * 0.15f);
    EXPECT_NEAR(pilot.turnPerPixel().y, r.turn.y, std::abs(r.turn.y) * 0.15f);
    input.RemoveSource(&pilot);
  }
}

TEST_F(AutopilotTest, TakesMissilesFirstThenTheRestAndLiftsWhenNothingIsLeft) {
  platform::InputSystem input(*engine);
  Autopilot pilot(*engine);
  input.AddSource(&pilot);
  Build({0.03f, 0.03f});
  Target& near = AddTarget("BoatWeak(Clone)", {2, 0, 40});
  Target& missile = AddTarget("Missile(Clone)", {-16, 3, 40});
  engine->RunFrames(150, 1.0f / 60.0f);
  EXPECT_LT(glm::distance(OnScreen(missile), Vec2(480, 270)), 6.0f) << "the missile first, though farther off";
  missile.Die();
  engine->RunFrames(150, 1.0f / 60.0f);
  EXPECT_LT(glm::distance(OnScreen(near), Vec2(480, 270)), 6.0f);
  near.Die();
  engine->RunFrames(30, 1.0f / 60.0f);
  EXPECT_FALSE(pilot.fingerDown());
  EXPECT_FALSE(pilot.target().has_value());
  const int down = watch->downFrames;
  engine->RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(watch->downFrames, down) << "nothing to shoot: the finger stays up";
}

TEST_F(AutopilotTest, IgnoresWhatIsBehindTheCameraOrARockAndWaitsForTheGameToShowSomething) {
  platform::InputSystem input(*engine);
  Autopilot pilot(*engine);
  input.AddSource(&pilot);
  Build({0.03f, 0.03f});
  AddTarget("Boat(Clone)", {0, 0, -30});
  AddTarget("BoatStrong(Clone)", {10, 0, 60});
  GameObject& rock = engine->CreateObject("Rock");
  rock.SetTag("Rock");
  rock.transform().SetPosition({5, 0, 30});
  rock.transform().SetLocalScale({8, 12, 8});
  rock.AddComponent<platform::MeshRenderer>().mesh = platform::Meshes::Box();
  engine->RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(watch->downFrames, 0);
  // Something new is noticed after a short while, not at once.
  Target& late = AddTarget("AirEnemy(Clone)", {-5, 4, 35});
  engine->RunFrames(2, 1.0f / 60.0f);
  EXPECT_EQ(watch->downFrames, 0);
  engine->RunFrames(200, 1.0f / 60.0f);
  EXPECT_GT(watch->downFrames, 0);
  EXPECT_LT(glm::distance(OnScreen(late), Vec2(480, 270)), 6.0f);
}

TEST_F(AutopilotTest, LooksEveryIntervalAndCarriesItsPlanOutInBetween) {
  const struct {
    float interval, dt;
    uint64_t every;  // frames between looks
  } cases[] = {{0, 1 / 60.0f, 1}, {0.05f, 1 / 60.0f, 3}, {0.1f, 1 / 60.0f, 6}, {0.05f, 1 / 30.0f, 2},
               {0.04f, 1 / 60.0f, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.interval << " s at " << 1 / c.dt << " Hz");
    tests::ResetGameStatics();
    engine = std::make_unique<platform::Engine>();
    platform::InputSystem input(*engine);
    Autopilot pilot(*engine, Style(c.interval, 0));
    input.AddSource(&pilot);
    Build({0.03f, 0.03f});
    Target& boat = AddTarget("Boat(Clone)", {14, 6, 40});
    std::vector<uint64_t> looks;
    const int frames = static_cast<int>(4 / c.dt);
    for (int i = 0; i < frames; ++i) {
      const uint64_t before = pilot.looks();
      engine->RunFrames(1, c.dt);
      if (pilot.looks() != before) looks.push_back(pilot.lastLook());
      if (i == 0) {
        EXPECT_EQ(looks.size(), 1u) << "the first frame is looked at";
      }
    }
    ASSERT_GE(looks.size(), 2u);
    for (size_t i = 1; i < looks.size(); ++i) ASSERT_EQ(looks[i] - looks[i - 1], c.every) << "look " << i;
    // The frames in between drag as planned: the reticle still ends on it.
    EXPECT_LT(glm::distance(OnScreen(boat), Vec2(480, 270)), 6.0f);
    EXPECT_TRUE(pilot.fingerDown());
    input.RemoveSource(&pilot);
  }
}

TEST_F(AutopilotTest, FollowsATargetsOwnMotionBetweenLooks) {
  // How far the reticle trails a boat crossing the view, once caught up.
  const auto lag = [&](float followMotion) {
    tests::ResetGameStatics();
    engine = std::make_unique<platform::Engine>();
    platform::InputSystem input(*engine);
    Autopilot pilot(*engine, Style(0.1f, followMotion));
    input.AddSource(&pilot);
    Build({0.03f, 0.03f});
    Target& boat = AddTarget("Boat(Clone)", {-10, 0, 40});
    boat.gameObject().AddComponent<Drift>().velocity = {4, 0, 0};
    engine->RunFrames(150, 1.0f / 60.0f);
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
      engine->RunFrames(1, 1.0f / 60.0f);
      worst = std::max(worst, glm::distance(OnScreen(boat), Vec2(480, 270)));
    }
    input.RemoveSource(&pilot);
    return worst;
  };
  const float still = lag(0), follows = lag(1);
  EXPECT_LT(follows, still * 0.5f) << "still " << still << ", following " << follows;
  EXPECT_LT(follows, 10.0f);
}

TEST_F(AutopilotTest, AFingerHeldAtTheEdgeIsPutDownAgainWhereItHasRoom) {
  platform::InputSystem input(*engine);
  Autopilot pilot(*engine);
  input.AddSource(&pilot);
  Build({0.03f, 0.0f});  // the view cannot look down
  auto& touches = engine->Find("Rig")->AddComponent<TouchCount>();
  // Big and a little low: under the reticle, and still worth a drag down.
  Target& boat = AddTarget("Boat(Clone)", {0, -1.5f, 40});
  boat.transform().SetLocalScale({8, 8, 8});
  engine->RunFrames(300, 1.0f / 60.0f);
  EXPECT_TRUE(pilot.onTarget());
  EXPECT_GE(touches.touches, 3) << "it drags down again from the top instead of holding at the bottom";
}

}  // namespace
