// Splines: through their points, measured by arc length, and refusing
// points that make no curve.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/log/log.h"
#include "platform/resources/scene_values.h"
#include "platform/spline/spline.h"
#include "platform/spline/spline_values.h"

namespace {

using platform::Spline;
using platform::Vec3;

// Checks the spline class against shapes whose answers are known beforehand: straight lines along
// X, where distance equals x, and circle arcs built by Arc, where distance equals radius times
// angle. The curve is read by distance, or by a fraction of its whole length, and compared within
// a tolerance, because it only comes close to a true circle. Later tests cover repeated points,
// refused input and the reading of control points from scene data, where a bad field gives a
// logged error and a null result instead of an exception.
constexpr float kPi = std::numbers::pi_v<float>;

// Points on a circle of radius r in the XZ plane, from angle 0 to `sweep`.
std::vector<Vec3> Arc(float r, float sweep, int points) {
  // Both ends are included, so n points make n - 1 equal steps: 13 points over half a turn lie 15
  // degrees apart. At least 2 points are needed, since the step divides by points - 1.
  std::vector<Vec3> out;
  for (int i = 0; i < points; ++i) {
    const float a = sweep * static_cast<float>(i) / static_cast<float>(points - 1);
    out.push_back({r * std::cos(a), 0, r * std::sin(a)});
  }
  return out;
}

TEST(SplineTest, PassesThroughEveryControlPoint) {
  const std::vector<Vec3> points = {{0, 0, 0}, {4, 1, 0}, {5, 3, 2}, {9, 0, 6}};
  const Spline s(points);
  // Find each point's nearest sample along the curve.
  for (const Vec3& p : points) {
    float best = std::numeric_limits<float>::max();
    // The control points are about 13.5 apart in total when joined by straight lines, so a step is
    // roughly 0.0034. A curve that really passes through p therefore has a sample well within the
    // 0.01 allowed below.
    for (float d = 0; d <= s.length(); d += s.length() / 4000) best = std::min(best, glm::length(s.PointAtDistance(d) - p));
    EXPECT_LT(best, 0.01f) << p.x;
  }
  EXPECT_FLOAT_EQ(s.PointAtDistance(0).x, 0);
  EXPECT_NEAR(glm::length(s.PointAtDistance(s.length()) - points.back()), 0, 1e-4);
}

TEST(SplineTest, ArcLengthMatchesTheShapeItFollows) {
  // The closed circle has 12 points from 0 to 330 degrees and does not repeat the first. The
  // closing piece has to supply the last 30 degrees, or the length would fall short of 2 * pi * 5
  // by about a twelfth.
  const struct {
    const char* name;
    std::vector<Vec3> points;
    bool closed;
    float length;
  } cases[] = {
      {"straight, uneven spacing", {{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {10, 0, 0}}, false, 10},
      {"half circle", Arc(10, kPi, 13), false, 10 * kPi},
      {"closed circle", Arc(5, 2 * kPi * 11 / 12, 12), true, 10 * kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Spline s(c.points, c.closed);
    EXPECT_NEAR(s.length(), c.length, c.length * 0.002);
  }
}

TEST(SplineTest, EqualDistancesAreEqualStepsAlongTheCurve) {
  // Uneven control spacing must not make the lookup uneven.
  const Spline line({{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {10, 0, 0}});
  for (float d = 0; d <= 10; d += 0.5f) EXPECT_NEAR(line.PointAtDistance(d).x, d, 2e-3) << d;
  // On a curve through few points (30 degrees apart), equal steps of
  // distance are equal chords everywhere, bend or no bend.
  const Spline half(Arc(10, kPi, 7));
  // The bound is on d + 0.1 because an open spline clamps past its end, which would shorten the
  // last chord. Bending hardly matters at this size: on radius 10, an arc of 0.1 has a chord less
  // than a millionth shorter.
  for (float d = 0; d + 0.1f <= half.length(); d += 0.25f) {
    const float chord = glm::length(half.PointAtDistance(d + 0.1f) - half.PointAtDistance(d));
    ASSERT_NEAR(chord, 0.1f, 1e-4) << d;
  }
  // With points 15 degrees apart it keeps close to the circle they lie on.
  const Spline finer(Arc(10, kPi, 13));
  // The last sample is at 30, an angle of 3 radians. That stays below pi, where atan2 would jump
  // to negative angles.
  for (float d = 0; d <= finer.length(); d += 2.5f) {
    const Vec3 p = finer.PointAtDistance(d);
    EXPECT_NEAR(10 * std::atan2(p.z, p.x), d, 0.02f) << d;  // radius x angle
    EXPECT_NEAR(glm::length(p), 10, 0.06f);
  }
}

TEST(SplineTest, TangentsPointTheWayOfTravel) {
  const Spline half(Arc(10, kPi, 9));
  // The arc starts at (10, 0, 0) and turns towards +Z. Halfway round it is at (0, 0, 10) and heads
  // towards -X.
  const Vec3 start = half.TangentAtDistance(0);
  EXPECT_NEAR(start.z, 1, 0.02);
  const Vec3 middle = half.TangentAt(0.5f);
  EXPECT_NEAR(middle.x, -1, 0.01);
  EXPECT_NEAR(glm::length(middle), 1, 1e-4);
}

TEST(SplineTest, OpenSplinesClampAndClosedOnesWrap) {
  const Spline open({{0, 0, 0}, {10, 0, 0}});
  EXPECT_FLOAT_EQ(open.PointAtDistance(-3).x, 0);
  EXPECT_NEAR(open.PointAtDistance(25).x, 10, 1e-4);
  // PointAt takes a fraction of the length, not a distance: 0.25 of 10 is 2.5.
  EXPECT_NEAR(open.PointAt(0.25f).x, 2.5f, 1e-3);
  // Four points at 0, 90, 180 and 270 degrees; the closing piece brings the ring back to the
  // first.
  const Spline ring(Arc(5, 2 * kPi * 3 / 4, 4), true);
  const float l = ring.length();
  EXPECT_NEAR(glm::length(ring.PointAtDistance(l + 1) - ring.PointAtDistance(1)), 0, 1e-3);
  EXPECT_NEAR(glm::length(ring.PointAtDistance(-1) - ring.PointAtDistance(l - 1)), 0, 1e-3);

  // Followers read both at once; they must get the very same numbers, ends
  // and wrapping included.
  for (const Spline* s : {&open, &ring})
    for (const float d : {-3.0f, 0.0f, 1.0f, 0.5f * s->length(), s->length(), s->length() + 1}) {
      Vec3 p, t;
      // Both results come back through the reference arguments. The comparisons are exact, so the
      // combined lookup may not differ from the separate ones even by rounding.
      s->PoseAtDistance(d, p, t);
      EXPECT_EQ(p, s->PointAtDistance(d)) << d;
      EXPECT_EQ(t, s->TangentAtDistance(d)) << d;
    }
}

TEST(SplineTest, RepeatedPointsCountOnce) {
  // Neighbours at the same place merge, leaving x = 0, 5 and 10.
  const Spline s({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(s.points().size(), 3u);
  EXPECT_NEAR(s.length(), 10, 0.01);
  // In a closed spline the last point also neighbours the first, so a list that ends where it
  // began loses that repeat.
  const Spline ring({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 0}}, true);
  EXPECT_EQ(ring.points().size(), 3u);
}

TEST(SplineTest, PointsThatMakeNoCurveAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<Vec3>> bad = {
      {}, {{1, 2, 3}}, {{1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {nan, 0, 0}, {1, 0, 0}}};
  // Braces are needed here: Spline(points) as a statement would declare a new variable called
  // points instead of building a spline from the list.
  for (const auto& points : bad) EXPECT_THROW(Spline{points}, platform::SplineError) << points.size();
  try {
    Spline({{0, 0, 0}, {0, 0, 0}});
  } catch (const platform::SplineError& e) {
    // The count in the message is taken after merging, so two equal points are reported as 1.
    EXPECT_STREQ(e.what(), "a spline needs at least 2 distinct points, got 1");
  }
  const Spline empty;
  EXPECT_EQ(empty.length(), 0);
  EXPECT_EQ(empty.PointAt(0.5f), Vec3(0));
}

}  // namespace

namespace {

TEST(SplineValuesTest, ScenesGiveTheControlPoints) {
  // The log is not passed to the reader, so it has to exist before the first read to catch its
  // errors.
  platform::CapturingLog log;
  const auto values = platform::SceneValues::FromJson(
      "Main", {{"AirPath", {{"points", {{0, 20, 80}, {10, 25, 60}, {0, 20, 40}}},
                            {"one", {{1, 2, 3}}},
                            {"flat", {1, 2, 3}}}}});
  const platform::SceneSection path = values.Section("AirPath");
  const auto spline = platform::ReadSpline(path, "points");
  ASSERT_TRUE(spline);
  EXPECT_EQ(spline->points().size(), 3u);
  EXPECT_FALSE(spline->closed());
  EXPECT_TRUE(platform::ReadSpline(path, "points", true)->closed());
  // A list too short for a curve is reported with the spline's own message behind the field's
  // name. A field of the wrong kind or a missing one is reported with the scene's name in front as
  // well.
  const struct {
    const char* field;
    const char* logged;
  } bad[] = {{"one", "AirPath.one a spline needs at least 2 distinct points, got 1"},
             {"flat", "Main.AirPath.flat has the wrong kind"},
             {"missing", "Main.AirPath.missing missing"}};
  for (const auto& b : bad) {
    EXPECT_EQ(platform::ReadSpline(path, b.field), nullptr) << b.field;
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, b.logged)) << b.field;
  }
}

}  // namespace
