// Aiming, zoom, the start hint, the gun's reveal and the sensitivity slider,
// driven by scripted touches through the input system.

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/player/aim_zoom.h"
#include "game/player/gun_sway.h"
#include "game/player/player_controller.h"
#include "game/player/sensi_slider.h"
#include "game/player/tutorial_gameplay.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/slider.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::AimZoom;
using tarnfell::PlayerController;
using Vec2 = platform::Vec2;

constexpr float kDt = 1.0f / 60.0f;

class AimTest : public tests::FlowFixture {
 protected:
  AimTest() {
    platform::Screen::SetSize(1000, 600);
    input.AddSource(&script);
  }
  ~AimTest() override { platform::Screen::SetSize(1280, 720); }

  platform::InputSystem input{*engine};
  platform::ScriptedInput script;
};

struct Rig {
  PlayerController* controller;
  platform::GameObject* pitch;
  platform::GameObject* yaw;
  platform::Animator* look;
};

Rig MakeRig(platform::Engine& engine) {
  Rig r{};
  r.yaw = &engine.CreateObject("RotateY");
  r.pitch = &engine.CreateObject("RotateX");
  r.pitch->transform().SetParent(&r.yaw->transform());
  engine.CreateObject("Player", [&](platform::GameObject& o) {
    auto& c = o.AddComponent<PlayerController>();
    c.xClamp = {-20, 10};
    c.yClamp = {-45, 45};
    c.startRotaion = {5, 0};
    c.sawSpeed = 0.25f;
    c.rotateX = *r.pitch;
    c.rotateY = *r.yaw;
    r.look = &o.AddComponent<platform::Animator>();
    c.sawAnim = *r.look;
    r.controller = &c;
  });
  return r;
}

// A drag of d pixels in one frame turns by d x width x 0.001 x sensi x dt;
// dragging right raises the yaw, dragging up lowers the pitch.
TEST_F(AimTest, ADragTurnsThePivotsByTheScaledMovement) {
  Rig r = MakeRig(*engine);
  script.Down(2, {500, 300}).Move(3, {530, 310});
  Run(3, kDt);
  const float k = 1000 * 0.001f * PlayerController::sensi * kDt;
  EXPECT_FLOAT_EQ(r.controller->yRotation, 30 * k);
  EXPECT_FLOAT_EQ(r.controller->xRotation, 5 - 10 * k);
  EXPECT_NEAR(r.yaw->transform().localEulerAngles().y, 30 * k, 1e-3f);
  EXPECT_NEAR(r.pitch->transform().localEulerAngles().x, 5 - 10 * k, 1e-3f);
}

// However far the finger goes, the pivots stay within their limits.
TEST_F(AimTest, AimStaysWithinItsLimits) {
  Rig r = MakeRig(*engine);
  script.Down(2, {500, 300});
  Vec2 p{500, 300};
  const Vec2 steps[] = {{400, 300}, {-400, 0}, {0, 300}, {0, -300}};
  uint64_t frame = 3;
  for (const Vec2& s : steps)
    for (int i = 0; i < 20; ++i) {
      p += s;
      script.Move(frame++, p);
    }
  for (uint64_t f = 2; f < frame; ++f) {
    engine->Step(kDt);
    EXPECT_GE(r.controller->xRotation, -20.0f);
    EXPECT_LE(r.controller->xRotation, 10.0f);
    EXPECT_GE(r.controller->yRotation, -45.0f);
    EXPECT_LE(r.controller->yRotation, 45.0f);
  }
  EXPECT_EQ(r.controller->xRotation, 10.0f) << "the last drag went down, to the upper pitch limit";
  EXPECT_EQ(r.controller->yRotation, -45.0f);
}

// The look parameters step toward the drag's direction by sawSpeed a frame
// and settle back to 0 without a touch, the pivots keeping their angles.
TEST_F(AimTest, LookParametersFollowTheDragAndSettle) {
  Rig r = MakeRig(*engine);
  script.Down(2, {500, 300});
  for (uint64_t f = 3; f <= 8; ++f) script.Move(f, {500.0f + 10.0f * static_cast<float>(f - 2), 300});
  script.Up(9, {560, 300});
  Run(4, kDt);  // frames 1-4: two moves
  EXPECT_FLOAT_EQ(r.look->GetFloat("xLook"), 0.5f);
  Run(4, kDt);
  EXPECT_FLOAT_EQ(r.look->GetFloat("xLook"), 1.0f);
  EXPECT_FLOAT_EQ(r.look->GetFloat("yLook"), 0.0f);
  const float yaw = r.controller->yRotation;
  Run(1, kDt);  // the lift, where the finger last was: no movement
  EXPECT_FLOAT_EQ(r.look->GetFloat("xLook"), 0.75f);
  Run(2, kDt);
  EXPECT_FLOAT_EQ(r.look->GetFloat("xLook"), 0.25f);
  Run(2, kDt);
  EXPECT_FLOAT_EQ(r.look->GetFloat("xLook"), 0.0f);
  EXPECT_EQ(r.controller->yRotation, yaw);
}

TEST_F(AimTest, AMovementOfAlmostNothingHasNoDirection) {
  Rig r = MakeRig(*engine);
  script.Down(2, {500, 300}).Move(3, {500.000001f, 300});
  Run(3, kDt);
  EXPECT_EQ(r.controller->GetNormalizeInputDelta(), platform::Vec3(0, 0, 0));
  EXPECT_EQ(r.look->GetFloat("xLook"), 0.0f);
}

class ZoomTest : public AimTest {
 protected:
  ZoomTest() {
    panel = tests::MakeEndPanel(*engine);
    engine->CreateObject("Main Camera", [&](platform::GameObject& o) {
      o.SetTag("MainCamera");
      cam = &o.AddComponent<platform::Camera>();
      cam->fieldOfView = 60;
      zoom = &o.AddComponent<AimZoom>();
      zoom->normalFov = 60;
      zoom->minFov = 30;
      zoom->zoomSpeed = 120;
    });
  }
  tests::EndPanel panel;
  platform::Camera* cam = nullptr;
  AimZoom* zoom = nullptr;
};

// At 60 frames a second a held touch narrows the view by 2 degrees a frame
// from the end of the frame it began in, down to the last value above 30;
// the lift widens it back to the last value below 60.
TEST_F(ZoomTest, AHeldTouchZoomsInAndTheLiftZoomsOut) {
  script.Down(3, {500, 300}).Up(40, {500, 300});
  Run(2, kDt);
  EXPECT_TRUE(zoom->active) << "the level has started";
  engine->Step(kDt);  // frame 3: the touch begins
  EXPECT_NEAR(cam->fieldOfView, 58, 1e-3f);
  engine->Step(kDt);
  EXPECT_NEAR(cam->fieldOfView, 56, 1e-3f);
  Run(30, kDt);
  EXPECT_GT(cam->fieldOfView, 30.0f);
  EXPECT_LT(cam->fieldOfView, 32.0f + 1e-3f);
  EXPECT_FALSE(zoom->isZoomIn);
  Run(40, kDt);  // the lift at frame 40, and the way back
  EXPECT_LT(cam->fieldOfView, 60.0f);
  EXPECT_GT(cam->fieldOfView, 58.0f - 1e-3f);
  EXPECT_FALSE(zoom->isZoomOut);
  EXPECT_EQ(zoom->runningRoutineCount(), 0u);
}

// A short touch: the zoom-out starts while the zoom-in still runs; both
// write every frame, each until its own bound. The zoom-out reaches its bound
// first, so the zoom-in's last value stands.
TEST_F(ZoomTest, ShortTouchesOverlapBothRoutinesWithinTheBounds) {
  script.Down(3, {500, 300}).Up(6, {500, 300});
  Run(6, kDt);
  EXPECT_EQ(zoom->runningRoutineCount(), 2u);
  for (int i = 0; i < 40; ++i) {
    engine->Step(kDt);
    EXPECT_GT(cam->fieldOfView, 30.0f);
    EXPECT_LT(cam->fieldOfView, 60.0f);
  }
  EXPECT_EQ(zoom->runningRoutineCount(), 0u);
  EXPECT_LT(cam->fieldOfView, 32.0f + 1e-3f);
  // The next touch and lift widen it again.
  script.Down(50, {500, 300}).Up(60, {500, 300});
  Run(60, kDt);
  EXPECT_GT(cam->fieldOfView, 58.0f - 1e-3f);
  EXPECT_LT(cam->fieldOfView, 60.0f);
}

TEST_F(ZoomTest, NoZoomBeforeTheStartOrAfterTheEnd) {
  // A camera of its own, in a scene whose level has not started.
  tests::ResetGameStatics();
  platform::Engine own;
  platform::InputSystem in(own);
  platform::ScriptedInput s;
  in.AddSource(&s);
  own.CreateObject("Main Camera", [&](platform::GameObject& o) {
    o.SetTag("MainCamera");
    cam = &o.AddComponent<platform::Camera>();
    cam->fieldOfView = 60;
    zoom = &o.AddComponent<AimZoom>();
  });
  s.Down(2, {500, 300}).Up(4, {500, 300});
  own.RunFrames(30, kDt);
  EXPECT_EQ(cam->fieldOfView, 60.0f);
  tarnfell::GameManager::OnStartGame.Raise();
  tarnfell::GameManager::OnEndGame.Raise();
  s.Down(40, {500, 300});
  own.RunFrames(20, kDt);
  EXPECT_EQ(cam->fieldOfView, 60.0f);
  tarnfell::GameManager::OnStartGame.Raise();
  s.Up(55, {500, 300}).Down(57, {500, 300});
  own.RunFrames(20, kDt);
  EXPECT_LT(cam->fieldOfView, 60.0f);
}

// The hint shows at the start and goes at the first lift, or after
// timeToDeactive seconds of touching; untouched time does not count.
TEST_F(AimTest, TheStartHintGoesAtTheFirstLiftOrAfterEnoughTouching) {
  constexpr float dt = 0.125f;  // 2.5 s is 20 frames exactly
  const struct {
    uint64_t down, up;
    int goneAt;  // frame; -1: stays
  } cases[] = {
      {20, 25, 25},   // the lift
      {30, 90, 50},   // the 21st frame of touch is past 2.5 s, while held
      {0, 0, -1},     // never touched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.down);
    tests::ResetGameStatics();
    platform::Engine own;
    platform::InputSystem in(own);
    platform::ScriptedInput s;
    in.AddSource(&s);
    if (c.down) s.Down(c.down, {500, 300}).Up(c.up, {500, 300});
    tests::MakeEndPanel(own);
    platform::GameObject* shown = nullptr;
    platform::Handle<platform::GameObject> hint = own.CreateObject("Hint", [&](platform::GameObject& o) {
      o.AddComponent<tarnfell::TutorialGameplay>();
      shown = &own.CreateObject("Hand");
      shown->SetActive(false);
      shown->transform().SetParent(&o.transform());
    });
    own.Step(dt);
    EXPECT_TRUE(shown->activeSelf());
    int gone = -1;
    for (int f = 2; f <= 200 && gone < 0; ++f) {
      own.Step(dt);
      if (!hint) gone = f;
    }
    EXPECT_EQ(gone, c.goneAt);
  }
}

// Enabling the gun hides its meshes, active descendants included, for 0.1 s.
TEST_F(AimTest, TheGunIsHiddenForAMomentWhenItComesUp) {
  platform::MeshRenderer *body = nullptr, *barrel = nullptr, *spare = nullptr;
  tarnfell::GunSway* sway = nullptr;
  engine->CreateObject("Gun", [&](platform::GameObject& o) {
    body = &o.AddComponent<platform::MeshRenderer>();
    auto& b = engine->CreateObject("Barrel");
    b.transform().SetParent(&o.transform());
    barrel = &b.AddComponent<platform::SkinnedMeshRenderer>();
    auto& s = engine->CreateObject("Spare");
    s.transform().SetParent(&o.transform());
    s.SetActive(false);
    spare = &s.AddComponent<platform::MeshRenderer>();
    sway = &o.AddComponent<tarnfell::GunSway>();
    sway->SetEnabled(false);
  });
  sway->SetEnabled(true);
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(barrel->enabled());
  EXPECT_TRUE(spare->enabled()) << "inactive parts are left alone";
  Run(5, kDt);
  EXPECT_FALSE(body->enabled());
  Run(2, kDt);  // 0.1 s has passed
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(barrel->enabled());
}

// The slider shows the stored value (1.5 on a fresh install) and stores
// what it was set to when its screen goes.
TEST_F(AimTest, TheSensitivitySliderKeepsItsValue) {
  const auto make = [&] {
    tarnfell::SensiSlider* out = nullptr;
    engine->CreateObject("Sensi", [&](platform::GameObject& o) {
      auto& slider = o.AddComponent<platform::Slider>();
      slider.SetRange(0.5f, 4.0f);
      out = &o.AddComponent<tarnfell::SensiSlider>();
      out->slider = slider;
      slider.onValueChanged.Add(out, &tarnfell::SensiSlider::SetSensi);
    });
    return out;
  };
  tarnfell::SensiSlider* first = make();
  EXPECT_FLOAT_EQ(first->current, 1.5f);
  EXPECT_FLOAT_EQ(first->slider->value(), 1.5f);
  first->slider->SetValue(3.25f);
  engine->DestroyImmediate(first->gameObject());
  EXPECT_FLOAT_EQ(platform::Settings().GetFloat("Senci", 0), 3.25f);
  tarnfell::SensiSlider* second = make();
  EXPECT_FLOAT_EQ(second->slider->value(), 3.25f);
  EXPECT_EQ(PlayerController::sensi, 2.0f) << "aiming keeps its own sensitivity";
}

}  // namespace
