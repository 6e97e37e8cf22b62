// A hit on the player as it shows in "Main": a red veil at the screen's
// edges and a small shake of the camera, both gone a moment later, with the
// centre of the screen (where shots go) where it was.

#include <gtest/gtest.h>

#include "game/player/player.h"
#include "game/scenes/scenes.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "tests/flow/flow_fixture.h"

namespace {

class HurtFeedbackTest : public tests::FlowFixture {};

TEST_F(HurtFeedbackTest, AHitShowsARedVeilAndShakesTheViewForAMoment) {
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Main");
  Run(60 * 5, 1.0f / 60);  // past the opening camera move
  tarnfell::Player* player = tarnfell::Player::instance.get();
  ASSERT_NE(player, nullptr);
  const platform::GameObject* veil = nullptr;
  for (const platform::GameObject* o : engine->AllObjects())
    if (o->name() == "Veil") veil = o;
  ASSERT_NE(veil, nullptr);
  const platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_FALSE(veil->activeInHierarchy()) << "nothing before a hit";
  const platform::Vec3 forward = cam->transform().forward();
  const float rollAtRest = cam->transform().eulerAngles().z;

  player->TakeDamage(nullptr, 10);
  Run(3, 1.0f / 60);
  ASSERT_TRUE(veil->activeInHierarchy());
  const platform::Color c = veil->GetComponent<platform::Image>()->color;
  EXPECT_GT(c.a, 0.2f);
  EXPECT_GT(c.r, 0.6f);
  EXPECT_LT(c.g, 0.2f) << "red";
  float rolled = 0;
  for (int i = 0; i < 10; ++i) {
    Run(1, 1.0f / 60);
    const float d = std::abs(std::remainder(cam->transform().eulerAngles().z - rollAtRest, 360.0f));
    rolled = std::max(rolled, d);
    EXPECT_GT(glm::dot(cam->transform().forward(), forward), 0.99999f) << "the aim stays";
  }
  EXPECT_GT(rolled, 0.3f) << "the view shakes";
  EXPECT_LT(rolled, 5.0f) << "a little";

  Run(60, 1.0f / 60);
  EXPECT_FALSE(veil->activeInHierarchy()) << "gone after its moment";
  EXPECT_NEAR(std::remainder(cam->transform().eulerAngles().z - rollAtRest, 360.0f), 0.0f, 1e-3f);
}

}  // namespace
