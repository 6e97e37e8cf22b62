/*
 * Drives the vehicle that swings between two X positions with the player on board. Move starts a
 * tween to one side together with a lean, and when it is done a delayed call starts the next Move
 * after a rest. The fixture picks linear easing and round times, so positions can be worked out by
 * hand. The tests run one frame before calling Move, so that the level has started.
 */
#include <gtest/gtest.h>

#include "game/enemies/vehicle.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/flow/scripted_random.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using tarnfell::Vehicle;

class VehicleTest : public tests::EnemyFixture {
 protected:
  VehicleTest() {
    engine->CreateObject("Vehicle", [&](GameObject& o) {
      trail = &engine->CreateObject("Trail");
      trail->transform().SetParent(&o.transform());
      // Starts hidden, so that the vehicle has to be the one that shows it.
      trail->SetActive(false);
      auto& v = o.AddComponent<Vehicle>();
      v.playerTransform = player->gameObject();
      v.waterTrail = *trail;
      v.easeMove = platform::Ease::Linear;
      // One cycle is 2 s of moving and 1 s of rest. The lean takes 0.5 s, and straightening begins
      // at half the move, 1 s, and ends at 1.5 s.
      v.moveTime = 2;
      v.stopTime = 1;
      v.rotateAngles = {0, -10, 6};
      v.timeToRotate = 0.5f;
      v.rotateTimePercentage = 0.5f;
      v.movePos = 3;
      vehicle = &v;
    });
  }
  float x() const { return vehicle->transform().position().x; }
  // Degrees away from upright, whatever the direction.
  float lean() const { return platform::Angle(vehicle->transform().rotation(), platform::Identity()); }

  Vehicle* vehicle = nullptr;
  GameObject* trail = nullptr;
};

TEST_F(VehicleTest, AtExactlyPlusMovePosItGoesToMinusElseToPlus) {
  // The side is chosen by exact equality with movePos, so 2.999 and 3.001 both lead to +3.
  const struct {
    float from, to;
  } cases[] = {{3, -3}, {-3, 3}, {0, 3}, {2.999f, 3}, {3.001f, 3}, {10, 3}};
  engine->Step(kDt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // Drops the follow-up Move left by the previous case, which would otherwise start during this
    // one.
    vehicle->CancelInvoke();
    vehicle->transform().SetPosition({c.from, 0, 0});
    vehicle->Move();
    Seconds(2.02f);
    // Exact on purpose: landing slightly off +3 would send the next Move to +3 again.
    EXPECT_EQ(x(), c.to);
  }
}

TEST_F(VehicleTest, ItLeansIntoTheMoveAndStraightensUpPartWayThrough) {
  engine->Step(kDt);
  vehicle->Move();  // from 0 to +3
  Seconds(0.5f);
  // Moving toward +X, the lean is the angles' negative.
  EXPECT_LT(platform::Angle(vehicle->transform().rotation(), platform::Euler(0, 10, -6)), 0.01f);
  Seconds(0.48f);  // 0.98 s: still leaning
  const float leaning = lean();
  EXPECT_GT(leaning, 10);
  Seconds(0.1f);  // 1.08 s: straightening
  EXPECT_LT(lean(), leaning - 1);
  Seconds(0.5f);  // 1.58 s: upright again before the move ends
  EXPECT_LT(lean(), 0.01f);
  // At 1.58 s of 2 the vehicle is near 2.37, still on its way.
  EXPECT_LT(x(), 3);
}

TEST_F(VehicleTest, ItSwingsFromSideToSideRestingBetweenMoves) {
  engine->Step(kDt);
  vehicle->Move();
  const struct {
    float at;  // seconds since the first Move
    // The first move covers 3 units in 2 s, later ones 6, so at 4 s it is 1 s into the way back
    // and crosses 0. The 0.1 tolerance covers a frame of slip, 0.06 at that speed.
    float x;
  } path[] = {{1, 1.5f}, {2.02f, 3}, {3, 3}, {4, 0}, {5.02f, -3}, {6, -3}, {7, 0}, {8.02f, 3}};
  float t = 0;
  for (const auto& p : path) {
    Seconds(p.at - t);
    t = p.at;
    SCOPED_TRACE(p.at);
    EXPECT_NEAR(x(), p.x, 0.1f);
  }
}

TEST_F(VehicleTest, ItCarriesThePlayerAndShowsItsTrailWhileTheLevelRuns) {
  const Vec3 offset = player->transform().position() - vehicle->transform().position();
  engine->Step(kDt);  // the level starts
  EXPECT_TRUE(trail->activeSelf());
  vehicle->Move();
  for (int i = 0; i < 40; ++i) {
    engine->Step(kDt);
    EXPECT_EQ(player->transform().position(), vehicle->transform().position() + offset);
  }
  // The end freezes it where it is once the move under way has finished.
  tests::flow::ScopedDraws draws;
  // Comes 0.8 s into the move. The remaining 1.2 s fit in the 1.3 s below, and the 5 s after that
  // outlast the rest, so a further Move would show.
  panel.manager->GameOver();
  EXPECT_FALSE(trail->activeSelf());
  EXPECT_FALSE(vehicle->IsInvoking());
  Seconds(1.3f);
  EXPECT_EQ(x(), 3);
  Seconds(5);
  EXPECT_EQ(x(), 3);
}

}  // namespace
