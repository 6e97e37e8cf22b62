// Easing curves: end points, known values, the overshooting kinds, and
// reading a curve's name from data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log/log.h"
#include "platform/resources/scene_values.h"
#include "platform/tween/ease.h"
#include "platform/tween/ease_values.h"

namespace {

using platform::Ease;
using platform::EaseValue;

// Checks the easing curves as plain functions of progress, then the way their names are read from
// text and from scene data. Some tests walk through the whole enum by number, so this count relies
// on Shake being the last kind and on the values running from 0 without gaps; a kind added after
// Shake would go untested. Parsing either throws, or returns false and leaves the caller's value
// alone, and the scene reader follows the second way and logs an error too.
constexpr int kKinds = static_cast<int>(Ease::Shake) + 1;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kKinds; ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(platform::EaseName(e)));
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
    // Outside [0, 1] the progress is clamped.
    EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0);
    EXPECT_FLOAT_EQ(EaseValue(e, 7), 1);
    // Continuous at both ends: no jump just inside them.
    EXPECT_NEAR(EaseValue(e, 1e-6f), 0, 0.01);
    // 1 - 1e-6f is still a distinct float below 1, so this evaluates the curve itself and not the
    // clamped end.
    EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1, 0.01);
  }
}

TEST(EaseTest, KnownValues) {
  // The values follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25 squared = 0.125,
  // OutSine at 1/3 is the sine of 30 degrees = 0.5, and OutBounce first touches its goal at 1 /
  // 2.75.
  const struct {
    Ease ease;
    float t, value;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutSine, 0.5f, 0.5f},   {Ease::OutSine, 1.0f / 3, 0.5f},
      {Ease::InSine, 2.0f / 3, 0.5f},  {Ease::OutBounce, 1 / 2.75f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(platform::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5);
  }
}

TEST(EaseTest, InAndOutMirrorEachOther) {
  const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},
                           {Ease::InCubic, Ease::OutCubic}, {Ease::InBack, Ease::OutBack},
                           {Ease::InExpo, Ease::OutExpo},   {Ease::InBounce, Ease::OutBounce}};
  for (const auto& p : pairs)
    for (float t = 0.05f; t < 1; t += 0.1f) {
      SCOPED_TRACE(std::string(platform::EaseName(p[0])) + " at " + std::to_string(t));
      // Mirroring turns the curve half a turn about its centre. For InQuad at 0.05 the value is
      // 0.0025, and OutQuad at 0.95 is 0.9975, which leaves the same 0.0025.
      EXPECT_NEAR(EaseValue(p[0], t), 1 - EaseValue(p[1], 1 - t), 1e-5);
    }
}

TEST(EaseTest, OvershootingCurvesLeaveTheRangeAndSettle) {
  // Returns the lowest and highest of 1001 samples, both ends included. The search begins from 0
  // and 1, so a curve that stays in range gives exactly {0, 1} and can be compared without a
  // tolerance.
  auto extremes = [](Ease e) {
    float lo = 0, hi = 1;
    for (int i = 0; i <= 1000; ++i) {
      const float v = EaseValue(e, i / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_GT(extremes(Ease::OutBack).second, 1.05f);
  EXPECT_EQ(extremes(Ease::OutBack).first, 0);
  EXPECT_GT(extremes(Ease::OutElastic).second, 1.2f);
  EXPECT_LT(extremes(Ease::InBack).first, -0.05f);
  // The wiggle swings to both sides of its goal, and the swings shrink.
  EXPECT_GT(extremes(Ease::Shake).second, 1.5f);
  // The goal is 1, so a value under 0.5 here, with a peak above 1.5, shows swings to both sides.
  EXPECT_LT(EaseValue(Ease::Shake, 1.0f / 3), 0.5f);
  // Compares the distance from the goal early and late in the run, whichever side each swing is
  // on.
  EXPECT_LT(std::abs(EaseValue(Ease::Shake, 5.0f / 6) - 1), std::abs(EaseValue(Ease::Shake, 1.0f / 6) - 1));
  for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutQuad, Ease::OutCubic})
    EXPECT_EQ(extremes(e), (std::pair{0.0f, 1.0f})) << platform::EaseName(e);
}

TEST(EaseTest, NamesReadBackAndIgnoreLetterCase) {
  for (int i = 0; i < kKinds; ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(platform::ParseEase(platform::EaseName(e)), e);
  }
  EXPECT_EQ(platform::ParseEase("inoutsine"), Ease::InOutSine);
  EXPECT_EQ(platform::ParseEase("OUTBACK"), Ease::OutBack);
  Ease out = Ease::Linear;
  EXPECT_FALSE(platform::TryParseEase("", out));
  // Spaces are not trimmed. Had the name matched anyway, out would have changed to InOutSine and
  // the check below would fail.
  EXPECT_FALSE(platform::TryParseEase("InOutSine ", out));
  EXPECT_EQ(out, Ease::Linear);
}

TEST(EaseTest, AnUnknownNameIsAnErrorThatNamesIt) {
  try {
    platform::ParseEase("EaseInOutWobble");
    // Without this the test would pass when nothing is thrown, as the checks on the message sit in
    // the handler.
    FAIL() << "no error";
  } catch (const platform::EaseNameError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"EaseInOutWobble\""), std::string::npos) << what;
    // The message also mentions a valid name, which helps whoever mistyped one.
    EXPECT_NE(what.find("InOutSine"), std::string::npos) << what;
  }
}

}  // namespace

namespace {

TEST(EaseValuesTest, ScenesNameTheirEasings) {
  platform::CapturingLog log;
  const auto values = platform::SceneValues::FromJson(
      "Main", {{"Vehicle", {{"easeMove", "InOutSine"}, {"typo", "InOutSign"}, {"number", 3}}}});
  const platform::SceneSection vehicle = values.Section("Vehicle");
  Ease e = Ease::Linear;
  EXPECT_TRUE(platform::ReadEase(vehicle, "easeMove", e));
  EXPECT_EQ(e, Ease::InOutSine);
  // The misspelt name is reported with its text in quotes, so the wrong word can be found in the
  // data.
  const struct {
    const char* field;
    const char* logged;
  } bad[] = {{"typo", "Vehicle.typo unknown easing \"InOutSign\""},
             {"number", "Main.Vehicle.number has the wrong kind"},
             {"missing", "Main.Vehicle.missing missing"}};
  for (const auto& b : bad) {
    // Set again before each read to a value that none of the fields holds, so that a failed read
    // which still writes is noticed.
    e = Ease::OutBack;
    EXPECT_FALSE(platform::ReadEase(vehicle, b.field, e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, b.logged)) << b.field;
  }
}

}  // namespace
