// The axis and Euler convention of platform/math/math.h, look rotations and
// spherical interpolation, as tables of known vectors and identities.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/math/math.h"

namespace tests {
namespace {

using namespace platform;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}
void ExpectSameRotation(const Quat& a, const Quat& b) { EXPECT_LT(Angle(a, b), 0.05f); }

TEST(Euler, SingleAxisRotationsOfTheBasis) {
  struct Case {
    Vec3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, kForward, kRight},     // positive yaw turns +Z toward +X
      {{0, -90, 0}, kForward, -kRight},
      {{90, 0, 0}, kForward, -kUp},       // positive pitch tips +Z down
      {{-90, 0, 0}, kForward, kUp},
      {{0, 0, 90}, kRight, kUp},          // positive roll turns +X toward +Y
      {{0, 180, 0}, kForward, -kForward},
      {{0, 90, 0}, kUp, kUp},
  };
  for (const auto& c : cases) ExpectNear(Euler(c.euler) * c.in, c.out);
}

TEST(Euler, AppliesRollThenPitchThenYaw) {
  const Vec3 angles{30, 40, 50};
  const Quat composed =
      AngleAxis(angles.y, kUp) * AngleAxis(angles.x, kRight) * AngleAxis(angles.z, kForward);
  ExpectSameRotation(Euler(angles), composed);
  // Yaw 90 after pitch 90: forward is pitched down first, yaw leaves it down.
  ExpectNear(Euler(90, 90, 0) * kForward, -kUp);
  // Pitch 45 then yaw 90: forward ends between +X and -Y.
  ExpectNear(Euler(45, 90, 0) * kForward, glm::normalize(Vec3(1, -1, 0)));
}

// Replays and physics depend on every bit of a rotation, so Euler must give
// the very bits of the three turns' full product, zeros' signs included.
TEST(Euler, GivesTheBitsOfTheFullProductOfItsThreeTurns) {
  const auto full = [](const Vec3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
  };
  const auto expectSame = [&](const Vec3& d) {
    const Quat got = Euler(d), want = full(d);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
        << d.x << " " << d.y << " " << d.z << ": " << got.w << " " << got.x << " " << got.y << " " << got.z
        << " for " << want.w << " " << want.x << " " << want.y << " " << want.z;
  };
  // Angles whose turns have zero, tiny or negative sines, alone and mixed.
  const float specials[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 1e-9f, -3e-8f, 1e-5f, 0.5f, -45.0f, 90.0f,
                            180.0f, -180.0f, 270.0f, 360.0f, -360.0f, 720.0f, 1e7f, -4e20f, 1e-45f};
  for (float x : specials)
    for (float y : specials)
      for (float z : specials) expectSame({x, y, z});
  // And many ordinary ones, each angle zero (of either sign) one time in three.
  uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (int i = 0; i < 200000 && !HasFailure(); ++i) {
    Vec3 d;
    for (int k = 0; k < 3; ++k) {
      const uint32_t r = next();
      d[k] = r % 3 == 0 ? (r & 8 ? -0.0f : 0.0f) : (static_cast<float>(r >> 8) / 16777216.0f - 0.5f) * 1440.0f;
    }
    expectSame(d);
  }
}

TEST(Euler, AnglesReadBackInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0},     {10, 20, 30},  {350, 10, 0}, {0, 270, 0},
                        {45, 135, 300}, {80, 0, 0},    {280, 90, 90}, {1, 359, 180}};
  for (const Vec3& e : cases) {
    const Vec3 back = EulerAngles(Euler(e));
    ExpectNear(back, e, 2e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  ExpectNear(EulerAngles(Euler(-90, -10, 0)), {270, 350, 0}, 2e-3f);
}

TEST(Euler, GimbalLockStillGivesTheSameRotation) {
  for (const Vec3& e : {Vec3(90, 30, 20), Vec3(-90, 10, 70), Vec3(90, 0, 0)}) {
    ExpectSameRotation(Euler(EulerAngles(Euler(e))), Euler(e));
    EXPECT_EQ(EulerAngles(Euler(e)).z, 0.0f) << "roll folds into yaw";
  }
}

TEST(LookRotation, PointsForwardAlongTheDirection) {
  const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}, {0, 1, 0}};
  for (const Vec3& d : dirs) {
    const Quat q = LookRotation(d);
    ExpectNear(q * kForward, glm::normalize(d));
    EXPECT_NEAR(glm::dot(q * kRight, kUp), 0.0f, 1e-4f) << "right stays level";
  }
  ExpectSameRotation(LookRotation({0, 0, 1}), Identity());
  ExpectSameRotation(LookRotation({1, 0, 0}), Euler(0, 90, 0));
  ExpectSameRotation(LookRotation({0, 0, 0}), Identity());
  ExpectNear(LookRotation({0, 0, 1}, {1, 0, 0}) * kUp, {1, 0, 0});
}

TEST(Slerp, EndsHalfwayAndClamp) {
  const Quat a = Euler(0, 0, 0), b = Euler(0, 90, 0);
  ExpectSameRotation(Slerp(a, b, 0), a);
  ExpectSameRotation(Slerp(a, b, 1), b);
  ExpectSameRotation(Slerp(a, b, 0.5f), Euler(0, 45, 0));
  ExpectSameRotation(Slerp(a, b, 2), b);
  ExpectSameRotation(Slerp(a, b, -1), a);
  // The shorter arc: from 10 to 350 degrees of yaw passes through 0.
  ExpectSameRotation(Slerp(Euler(0, 10, 0), Euler(0, 350, 0), 0.5f), Identity());
  ExpectSameRotation(Slerp(a, -b, 0.5f), Euler(0, 45, 0));  // q and -q are one rotation
}

TEST(Rotations, AngleAndRotateTowards) {
  EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 90, 0)), 90.0f, 1e-3f);
  ExpectSameRotation(RotateTowards(Identity(), Euler(0, 90, 0), 30), Euler(0, 30, 0));
  ExpectSameRotation(RotateTowards(Identity(), Euler(0, 20, 0), 30), Euler(0, 20, 0));
}

TEST(Scalars, Helpers) {
  EXPECT_EQ(Clamp01(2), 1.0f);
  EXPECT_EQ(Lerp(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_EQ(Lerp(0.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  ExpectNear(MoveTowards(Vec3(0), Vec3(0, 0, 10), 4), {0, 0, 4});
  EXPECT_EQ(WrapAngle(270), -90.0f);
  EXPECT_EQ(WrapAngle(180), 180.0f);
  EXPECT_EQ(WrapAngle(-180), 180.0f);
  EXPECT_EQ(Distance({0, 0, 0}, {3, 4, 0}), 5.0f);
}

}  // namespace
}  // namespace tests
