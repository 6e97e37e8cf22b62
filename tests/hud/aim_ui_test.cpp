// The reticle's pulse and the hit marker's flash, frame by frame.

#include <gtest/gtest.h>

#include "game/hud/aim_ui.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"

namespace {

using tarnfell::AimUI;

struct Reticle {
  platform::Engine engine;
  AimUI* aim = nullptr;
  platform::GameObject* scale = nullptr;
  platform::Image* marker = nullptr;
  Reticle() {
    engine.CreateObject("Aim", [&](platform::GameObject& o) {
      aim = &o.AddComponent<AimUI>();
      aim->aimTime = 0.1f;
      aim->hitTime = 0.1f;
      scale = &engine.CreateObject("Scale");
      aim->aimToScale = *scale;
      marker = &o.AddComponent<platform::Image>();
      aim->hit.push_back(*marker);
      aim->gradient = platform::Gradient(platform::Color(1, 1, 1, 0), platform::Color(1, 0, 0, 1));
    });
  }
};

// With aimTime 0.1 at 40 frames a second: 1, 0.75, 0.5, 0.25 going down,
// then 0, 0.25, 0.5, 0.75 coming back, where it stays.
TEST(AimUI, TheShotPulseShrinksAndGrowsBack) {
  Reticle r;
  r.engine.Step(0.025f);
  r.aim->CallShootAnim();
  const float want[] = {1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 0.75f, 0.75f};
  for (float w : want) {
    EXPECT_NEAR(r.scale->transform().localScale().x, w, 1e-4f);
    r.engine.Step(0.025f);
  }
  EXPECT_EQ(r.aim->runningRoutineCount(), 0u);
}

// The flash runs the gradient up and back down and keeps its last colour:
// near the gradient's start, clear here, so the marker hides between hits.
TEST(AimUI, TheHitFlashRunsTheGradientThereAndBack) {
  Reticle r;
  r.engine.Step(0.025f);
  r.aim->CallHitAnim();
  const float alphas[] = {0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0.25f};
  for (float a : alphas) {
    EXPECT_NEAR(r.marker->color.a, a, 1e-4f);
    r.engine.Step(0.025f);
  }
}

// A second pulse while one runs: both write each frame; the one started last
// writes last and wins.
TEST(AimUI, OverlappingPulsesTheLastStartedWins) {
  Reticle r;
  r.engine.Step(0.025f);
  r.aim->CallShootAnim();
  r.engine.Step(0.025f);
  r.engine.Step(0.025f);  // the first is at 0.5
  r.aim->CallShootAnim();
  EXPECT_NEAR(r.scale->transform().localScale().x, 1.0f, 1e-4f);
  r.engine.Step(0.025f);
  EXPECT_NEAR(r.scale->transform().localScale().x, 0.75f, 1e-4f);
  EXPECT_EQ(r.aim->runningRoutineCount(), 2u);
}

TEST(AimUI, SetAimColoursEveryReticleImage) {
  Reticle r;
  platform::Image& a = r.engine.CreateObject("A").AddComponent<platform::Image>();
  platform::Image& b = r.engine.CreateObject("B").AddComponent<platform::Image>();
  r.aim->aim = {a, b};
  r.aim->normalColor = platform::Color::White();
  r.aim->aimColor = platform::Color::Red();
  r.aim->SetAim(true);
  EXPECT_EQ(a.color, platform::Color::Red());
  EXPECT_EQ(b.color, platform::Color::Red());
  r.aim->SetAim(false);
  EXPECT_EQ(a.color, platform::Color::White());
}

}  // namespace
