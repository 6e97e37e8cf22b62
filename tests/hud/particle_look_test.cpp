// Smoke and fire are drawn as soft round puffs: bright at a particle's
// centre, clear at the corners a square sprite would fill.

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "tests/render/scene_shot.h"

namespace {

// Renders one motionless white particle on black, then samples the capture at offsets from its
// projected centre. The offsets are fractions of the on-screen half size, so no pixel positions
// are hard-coded.
TEST(ParticleLook, AParticleIsARoundPuffNotASquare) {
  tests::SceneShot shot(320, 240);
  ASSERT_TRUE(shot.Ready());
  platform::Engine& e = shot.engine();
  platform::GameObject& cam = e.CreateObject("Camera");
  cam.SetTag("MainCamera");
  auto& c = cam.AddComponent<platform::Camera>();
  c.clearFlags = platform::CameraClearFlags::SolidColor;
  c.backgroundColor = platform::Color::Black();
  platform::GameObject& puff = e.CreateObject("Puff");
  puff.transform().SetPosition({0, 0, 10});
  auto& fx = puff.AddComponent<platform::ParticleSystem>();
  fx.loop = false;
  fx.duration = 10;
  // With no steady emission the single burst is the only source, which the count of 1 below relies
  // on.
  fx.emissionRate = 0;
  fx.burstCount = 1;
  fx.startLifetime = 10;
  fx.startSpeed = 0;
  fx.spreadAngle = 0;
  // Equal start and end values keep the look the same at whatever age the capture catches.
  fx.startSize = fx.endSize = 4;
  fx.startColor = fx.endColor = platform::Color::White();
  fx.gravity = 0;
  fx.playOnAwake = false;
  shot.Run(1);
  fx.Play();
  shot.Run(2);
  ASSERT_EQ(fx.particleCount(), 1);
  const platform::PixelImage image = shot.Capture("particle_puff");
  const platform::Vec2 centre = shot.ScreenOf({0, 0, 10});
  const float half = shot.ScreenOf({2, 0, 10}).x - centre.x;  // half the particle's size
  ASSERT_GT(half, 10);
  auto at = [&](float dx, float dy) {
    return tests::PixelAt(image, static_cast<int>(centre.x + dx), static_cast<int>(centre.y + dy)).sum();
  };
  EXPECT_GT(at(0, 0), 500) << "bright at the centre";
  // At 0.9 on both axes the point is inside the square but about 1.27 half sizes from the centre,
  // outside a circle touching its sides.
  EXPECT_LT(at(0.9f * half, 0.9f * half), 40) << "a square's corner is clear";
  EXPECT_LT(at(-0.9f * half, 0.9f * half), 40);
  EXPECT_GT(at(0, 0), at(0.5f * half, 0)) << "fading toward the rim";
}

}  // namespace
