// The view components: rotators by frame and by second, scaled and real
// time, the yaw follower, re-parenting, the toggle, the aspect scaler and
// the gun tint.

#include <gtest/gtest.h>

#include <cmath>

#include "game/progression/gun_set_color.h"
#include "game/progression/look_at_on_start.h"
#include "game/progression/view_components.h"
#include "platform/input/screen.h"
#include "platform/render/mesh_renderer.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "tests/common/engine_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// The angle between two rotations, degrees.
float Between(const platform::Quat& a, const platform::Quat& b) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. Rounding can push the dot of two equal rotations just above 1, where acos gives NaN,
  // hence the cap. A dot of 0.7071 gives acos 45 degrees, doubled to 90.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class ViewTest : public ::testing::Test {
 protected:
  platform::Engine engine;
};

// A pitch spin goes on past 90 degrees instead of folding back.
TEST_F(ViewTest, TweeningRotationTurnsFiftyDegreesASecondAboutTheParentsUp) {
  // The third case stops scaled time and still expects the full 50 degrees, so a rotator with
  // useTimeScale off must run on real time.
  const struct {
    Vec3 parentEuler;
    bool useTimeScale;
    float timeScale, expectedPerSecond;
  } cases[] = {
      {{0, 0, 0}, true, 1, 50},
      {{0, 0, 0}, true, 0, 0},
      {{0, 0, 0}, false, 0, 50},
      {{0, 0, 90}, true, 1, 50},  // the parent's up lies along -X: a pitch spin
  };
  for (const auto& c : cases) {
    GameObject& parent = engine.CreateObject("Parent");
    parent.transform().SetEulerAngles(c.parentEuler);
    GameObject& o = engine.CreateObject("Turner");
    o.transform().SetParent(&parent.transform(), false);
    o.AddComponent<tarnfell::Tweening3DObjectRotation>().useTimeScale = c.useTimeScale;
    engine.SetTimeScale(c.timeScale);
    engine.Step(0.02f);  // starts
    // Sampled after the starting step, so whatever that step turned is not counted.
    const platform::Quat start = o.transform().localRotation();
    // This is the parent's up in world terms, yet below it multiplies the local rotation from the
    // left, so the same numbers serve as an axis in the parent's space.
    const Vec3 axis = parent.transform().up();
    for (int i = 1; i <= 10; ++i) {
      engine.Step(0.2f);  // ten steps of 10 degrees: through 90 and on
      // Built from the start rotation each time, not from the previous step, so drift adds up
      // against the 0.2 degree limit. The last step stands at 100 degrees; comparing quaternions
      // avoids the jump Euler angles make past 90.
      const platform::Quat expected = platform::AngleAxis(c.expectedPerSecond * 0.2f * i, axis) * start;
      EXPECT_LT(Between(o.transform().localRotation(), expected), 0.2f) << "step " << i;
    }
    engine.Destroy(parent);
    engine.Destroy(o);
    // Gives the engine a pass after the destroys, with no time added, before the next case builds
    // its pair.
    engine.Step(0.0f);
  }
}

// Per frame, whatever the frame's length or the time scale.
TEST_F(ViewTest, RotateObjectTurnsByItsSpeedEachFrame) {
  GameObject& o = engine.CreateObject("Spinner");
  auto& r = o.AddComponent<tarnfell::RotateObject>();
  r.speed = 3;
  r.axis = {0, 1, 0};
  // With scaled time stopped, a turn that used it would stay at zero.
  engine.SetTimeScale(0);
  engine.Step(0.01f);
  const platform::Quat before = o.transform().rotation();
  engine.Step(0.5f);
  engine.Step(0.001f);
  // Two frames at 3 degrees make 6, though one lasts 0.5 s and the other 0.001 s.
  EXPECT_NEAR(Between(before, o.transform().rotation()), 6.0f, 0.01f);
}

TEST_F(ViewTest, FollowRotationTakesOnlyTheYawTowardItsTarget) {
  GameObject& target = engine.CreateObject("Target");
  target.transform().SetPosition({10, 5, 10});
  GameObject& o = engine.CreateObject("Follower");
  o.transform().SetEulerAngles({20, 0, 10});
  o.AddComponent<tarnfell::FollowRotation>().target = target;
  engine.Step(0.02f);
  engine.Step(0.02f);
  const Vec3 e = o.transform().eulerAngles();
  // The target is 10 along X and 10 along Z, which gives a yaw of 45 degrees; its height of 5 must
  // not tilt the follower, whose own pitch and roll stay at 20 and 10.
  EXPECT_NEAR(e.y, 45.0f, 0.01f);
  EXPECT_NEAR(e.x, 20.0f, 0.01f);
  EXPECT_NEAR(e.z, 10.0f, 0.01f);
}

TEST_F(ViewTest, SetPositionMovesTheFlareAndTheShotEffectOntoItself) {
  GameObject& flare = engine.CreateObject("Flare");
  flare.transform().SetPosition({3, 3, 3});
  GameObject& shot = engine.CreateObject("Shot");
  shot.transform().SetPosition({1, 2, 3});
  shot.transform().SetEulerAngles({10, 20, 30});
  GameObject& muzzle = engine.CreateObject("Muzzle");
  muzzle.transform().SetPosition({0, 1, 5});
  muzzle.transform().SetEulerAngles({0, 90, 0});
  auto& set = muzzle.AddComponent<tarnfell::SetPosition>();
  set.flare = flare;
  set.shootParticle = shot;
  engine.Step(0.02f);
  EXPECT_EQ(flare.transform().parent(), &muzzle.transform());
  EXPECT_EQ(shot.transform().parent(), &muzzle.transform());
  EXPECT_LT(glm::length(flare.transform().position() - Vec3(0, 1, 5)), 1e-5f);
  // The shot effect began at 10, 20, 30 degrees, so it must take the muzzle's rotation too. For
  // the flare only the parent and position are checked.
  EXPECT_LT(Between(shot.transform().rotation(), muzzle.transform().rotation()), 0.01f);
}

TEST_F(ViewTest, ToggleFlipsItsObjectAndReportsTheNewState) {
  GameObject& panel = engine.CreateObject("Panel");
  GameObject& o = engine.CreateObject("Toggle");
  auto& toggle = o.AddComponent<tarnfell::ToggleObject>();
  toggle.toToggle = panel;
  std::vector<bool> seen;
  toggle.onToggle.Add(this, [&](bool on) { seen.push_back(on); });
  toggle.Toggle();
  toggle.Toggle();
  EXPECT_TRUE(panel.activeSelf());
  // The panel starts active, so the first call reports false and the second brings it back.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(ViewTest, LookAtOnStartFacesThePlayersRig) {
  GameObject& rig = engine.CreateObject("Rig");
  // The tag must be in place before the step below, in which the model turns to the rig.
  rig.SetTag(std::string(tarnfell::LookAtiOnStart::kPlayerTag));
  rig.transform().SetPosition({5, 0, 5});
  GameObject& o = engine.CreateObject("Model");
  o.AddComponent<tarnfell::LookAtiOnStart>();
  engine.Step(0.02f);
  EXPECT_NEAR(o.transform().eulerAngles().y, 45.0f, 0.01f);
}

TEST_F(ViewTest, AspectScalerFollowsHeightOverWidth) {
  GameObject& o = engine.CreateObject("Scaled");
  auto& s = o.AddComponent<tarnfell::UIResponsability>();
  s.mult = 0.5f;
  const struct {
    int w, h;
  } sizes[] = {{1080, 1920}, {1920, 1080}, {900, 2100}, {2100, 900}};
  for (const auto& size : sizes) {
    platform::Screen::SetSize(size.w, size.h);
    engine.Step(0.02f);
    // The casts matter: as integers, 1080 / 1920 would be 0. For 1080 by 1920 the ratio is about
    // 1.778, and with mult 0.5 the scale is about 0.889 on all three axes.
    const float ratio = static_cast<float>(size.h) / static_cast<float>(size.w);
    EXPECT_FLOAT_EQ(s.aspectRadio, ratio);
    EXPECT_EQ(o.transform().localScale(), Vec3(0.5f * ratio));
  }
  // The screen size is static and outlives this test's engine, so it is set back for the tests
  // that follow.
  platform::Screen::SetSize(1280, 720);
}

// The renderer's own copies take the colours; a material shared with
// another gun keeps its colour. Slots the renderer lacks are skipped.
TEST_F(ViewTest, GunSetColorTintsOwnCopiesOfTheNamedSlots) {
  const auto shared = platform::MakeMaterial(platform::Color::Gray());
  GameObject& gun = engine.CreateObject("Gun");
  auto& body = gun.AddComponent<platform::MeshRenderer>();
  // All three slots hold one material, so tinting it in place would give every slot the last
  // colour written and change the other gun as well.
  body.SetSharedMaterials({shared, shared, shared});
  GameObject& other = engine.CreateObject("Other gun");
  auto& otherBody = other.AddComponent<platform::MeshRenderer>();
  otherBody.SetSharedMaterial(shared);
  auto& tint = gun.AddComponent<tarnfell::GunSetColor>();
  tint.primaryMaterial = {{body, {0, 2}}};
  // Slot 7 lies past the three slots of the body; the count checked below shows that skipping it
  // does not grow the list.
  tint.secundaryMaterial = {{body, {1, 7}}};
  KeltoEntities::DNA::KeltoDNADefaultItem item;
  item.primary_color = platform::Color::Red();
  item.secondary_color = platform::Color::Blue();
  tint.SetColor(item);
  EXPECT_EQ(body.sharedMaterials()[0]->color, platform::Color::Red());
  EXPECT_EQ(body.sharedMaterials()[1]->color, platform::Color::Blue());
  EXPECT_EQ(body.sharedMaterials()[2]->color, platform::Color::Red());
  EXPECT_EQ(body.materialCount(), 3u);
  EXPECT_EQ(shared->color, platform::Color::Gray());
  EXPECT_EQ(otherBody.sharedMaterial()->color, platform::Color::Gray());
}

}  // namespace
