// The path follower: how far it gets in a known time, by arc length, on a
// straight path and on a curve; what it does at the end; paths that move.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/spline/spline_follower.h"
#include "tests/common/engine_fixture.h"

namespace tests {
namespace {

using platform::GameObject;
using platform::Spline;
using platform::SplineFollower;
using platform::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

std::shared_ptr<const Spline> HalfCircle(float r) {
  std::vector<Vec3> points;
  for (int i = 0; i <= 8; ++i) {
    const float a = kPi * static_cast<float>(i) / 8;
    points.push_back({r * std::cos(a), 0, r * std::sin(a)});
  }
  return std::make_shared<Spline>(points);
}

class SplineFollowerTest : public ::testing::Test {
 protected:
  SplineFollower& Follow(std::shared_ptr<const Spline> s, float speed) {
    GameObject& o = engine.CreateObject("plane");
    auto& f = o.AddComponent<SplineFollower>();
    f.SetSpline(std::move(s));
    f.speed = speed;
    Frames(engine, 1);  // Start
    return f;
  }
  platform::Engine engine;
};

TEST_F(SplineFollowerTest, TravelsSpeedTimesTimeAlongAStraightPath) {
  auto line = std::make_shared<Spline>(std::vector<Vec3>{{0, 0, 0}, {3, 0, 0}, {20, 0, 0}});
  SplineFollower& f = Follow(line, 4);
  const float x0 = f.transform().position().x;
  Frames(engine, 100);  // 2 s
  EXPECT_NEAR(f.transform().position().x - x0, 8, 0.02);
  EXPECT_NEAR(f.position(), (x0 + 8) / 20, 1e-3);
  EXPECT_NEAR(f.distance(), x0 + 8, 0.02);
  // Facing along the path.
  EXPECT_NEAR(f.transform().forward().x, 1, 1e-3);
}

TEST_F(SplineFollowerTest, TravelsSpeedTimesTimeAlongACurveByArcLength) {
  const float r = 10;
  SplineFollower& f = Follow(HalfCircle(r), 9);
  const auto along = [&] {
    const Vec3 p = f.transform().position();
    return r * std::atan2(p.z, p.x);  // arc length from the start point
  };
  const float s0 = along();
  const struct {
    int frames;
    float distance;
  } checks[] = {{50, 9}, {50, 18}, {25, 22.5f}};
  for (const auto& c : checks) {
    Frames(engine, c.frames);
    EXPECT_NEAR(along() - s0, c.distance, 0.1f) << c.distance;
    EXPECT_NEAR(glm::length(f.transform().position()), r, 0.05f);
  }
  EXPECT_NEAR(f.position() * f.spline()->length(), f.distance(), 1e-3);
}

TEST_F(SplineFollowerTest, ByDefaultItStopsAtTheEndOfThePath) {
  SplineFollower& f = Follow(HalfCircle(5), 10);
  int reachedAt = -1;
  for (int i = 1; i <= 200 && reachedAt < 0; ++i) {
    Frames(engine, 1);
    if (f.finished()) reachedAt = i;
  }
  // Half a circle of radius 5 at 10 units per second: about 1.57 s.
  EXPECT_NEAR(reachedAt * kFrame, 5 * kPi / 10, 0.05f);
  Frames(engine, 50);
  EXPECT_FLOAT_EQ(f.position(), 1);
  EXPECT_NEAR(f.transform().position().x, -5, 1e-3);
  EXPECT_NEAR(f.transform().position().z, 0, 1e-3);
}

// A frame without time (the game paused) at the end the follower leaves from
// is no arrival: it goes on once time runs again, either way along the path.
TEST_F(SplineFollowerTest, APauseWhereItSetsOutIsNoArrival) {
  auto line = std::make_shared<Spline>(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}});
  const struct {
    float from, speed, x;  // x after 10 frames of time
  } cases[] = {{0, 5, 5 * 10 * kFrame}, {1, -5, 10 - 5 * 10 * kFrame}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    GameObject& o = engine.CreateObject("plane");
    auto& f = o.AddComponent<SplineFollower>();
    f.SetSpline(line);
    f.SetPosition(c.from);
    f.speed = c.speed;
    engine.SetTimeScale(0);
    Frames(engine, 3);
    EXPECT_FALSE(f.finished());
    engine.SetTimeScale(1);
    Frames(engine, 10);
    EXPECT_FALSE(f.finished());
    EXPECT_NEAR(f.transform().position().x, c.x, 1e-3f);
  }
}

TEST_F(SplineFollowerTest, LoopAndPingPongEnds) {
  auto line = std::make_shared<Spline>(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}});
  const struct {
    SplineFollower::End end;
    float x;  // after 1.5 s at 10 units per second from 0, plus the start frame
  } cases[] = {{SplineFollower::End::Loop, 5.2f}, {SplineFollower::End::PingPong, 4.8f}};
  for (const auto& c : cases) {
    SplineFollower& f = Follow(line, 10);
    f.end = c.end;
    Frames(engine, 75);
    EXPECT_NEAR(f.transform().position().x, c.x, 0.02f);
    EXPECT_FALSE(f.finished());
  }
}

TEST_F(SplineFollowerTest, FollowsAPathThatMovesWithItsSpaceObject) {
  GameObject& path = engine.CreateObject("path");
  path.transform().SetPosition({100, 0, 0});
  GameObject& plane = engine.CreateObject("plane");
  auto& f = plane.AddComponent<SplineFollower>();
  f.SetSpline(std::make_shared<Spline>(std::vector<Vec3>{{0, 0, 0}, {0, 0, 10}}), path);
  EXPECT_NEAR(plane.transform().position().x, 100, 1e-4);  // on the start at once
  f.speed = 5;
  Frames(engine, 50);
  path.transform().SetPosition({100, 7, 0});
  Frames(engine, 1);
  EXPECT_NEAR(plane.transform().position().y, 7, 1e-4);
  EXPECT_NEAR(plane.transform().position().z, 5.1f, 0.02f);
  engine.Destroy(path);
  Frames(engine, 5);
  EXPECT_NEAR(plane.transform().position().z, 5.1f, 0.02f);  // stands still
}

TEST_F(SplineFollowerTest, ADisabledOrPausedFollowerStandsStill) {
  auto line = std::make_shared<Spline>(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}});
  SplineFollower& f = Follow(line, 5);
  const float x = f.transform().position().x;
  f.SetEnabled(false);
  Frames(engine, 10);
  EXPECT_FLOAT_EQ(f.transform().position().x, x);
  f.SetEnabled(true);
  engine.SetTimeScale(0);
  Frames(engine, 10);
  EXPECT_FLOAT_EQ(f.transform().position().x, x);
  f.time = platform::TimeKind::Unscaled;
  Frames(engine, 10);
  EXPECT_NEAR(f.transform().position().x, x + 1, 1e-3);
  f.SetPosition(0.5f);
  EXPECT_NEAR(f.transform().position().x, 5, 1e-3);
}

}  // namespace
}  // namespace tests
