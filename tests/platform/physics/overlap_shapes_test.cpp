// Whether two posed shapes overlap: each pair of kinds just apart and just
// in, at faces, corners, edges and along segments, where a test of boxes
// or balls about the shapes alone would answer wrongly; and sampled checks
// of turned shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/overlap_shapes.h"

namespace tests {
namespace {

using platform::physics_detail::DVec3;
using platform::physics_detail::Overlap;
using platform::physics_detail::Solid;

Solid Turned(Solid s, const glm::dquat& q) {
  for (int k = 0; k < 3; ++k) {
    DVec3 axis(0);
    axis[k] = 1;
    s.axes[k] = q * axis;
  }
  return s;
}

Solid Box(const DVec3& centre, const DVec3& half, const glm::dquat& q = glm::dquat(1, 0, 0, 0)) {
  Solid s;
  s.kind = Solid::Kind::Box;
  s.centre = centre;
  s.half = half;
  return Turned(s, q);
}

Solid Ball(const DVec3& centre, double radius) {
  Solid s;
  s.kind = Solid::Kind::Round;
  s.centre = centre;
  s.radius = radius;
  return s;
}

Solid Capsule(const DVec3& centre, double radius, double halfHeight, int axis,
              const glm::dquat& q = glm::dquat(1, 0, 0, 0)) {
  Solid s = Ball(centre, radius);
  s.halfHeight = halfHeight;
  s.axis = axis;
  return Turned(s, q);
}

glm::dquat About(double degrees, const DVec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

const double kRoot2 = std::sqrt(2.0);

struct Case {
  std::string name;
  Solid a, b;
  bool overlap;
};

TEST(OverlapShapes, EachPairOfKindsJustApartAndJustIn) {
  const DVec3 unit(1, 1, 1);
  const glm::dquat diamondZ = About(45, {0, 0, 1}), diamondY = About(45, {0, 1, 0});
  const std::vector<Case> cases = {
      {"boxes face to face, apart", Box({0, 0, 0}, unit), Box({2.01, 0, 0}, unit), false},
      {"boxes face to face, in", Box({0, 0, 0}, unit), Box({1.99, 0, 0}, unit), true},
      {"boxes only touching", Box({0, 0, 0}, unit), Box({2, 0, 0}, unit), false},
      {"a turned box's edge at a face, apart", Box({0, 0, 0}, unit), Box({1 + kRoot2 + 0.01, 0, 0}, unit, diamondZ),
       false},
      {"a turned box's edge at a face, in", Box({0, 0, 0}, unit), Box({1 + kRoot2 - 0.01, 0, 0}, unit, diamondZ),
       true},
      // Crossed edges: no face of either box parts them, only the edges'
      // crossing does.
      {"crossed edges, apart", Box({0, 0, 0}, unit, diamondZ), Box({2 * kRoot2 + 0.01, 0, 0}, unit, diamondY),
       false},
      {"crossed edges, in", Box({0, 0, 0}, unit, diamondZ), Box({2 * kRoot2 - 0.01, 0, 0}, unit, diamondY), true},
      {"boxes one inside the other", Box({0, 0, 0}, {3, 3, 3}), Box({0.5, 0, 0}, {0.1, 0.1, 0.1}, diamondY), true},

      {"ball at a face, apart", Box({0, 0, 0}, unit), Ball({0, 1.51, 0}, 0.5), false},
      {"ball at a face, in", Box({0, 0, 0}, unit), Ball({0, 1.49, 0}, 0.5), true},
      // Inside the box's corner region though not within reach of the corner.
      {"ball off a corner, apart", Box({0, 0, 0}, unit), Ball(DVec3(1 + 0.51 / std::sqrt(3.0)), 0.5), false},
      {"ball off a corner, in", Box({0, 0, 0}, unit), Ball(DVec3(1 + 0.49 / std::sqrt(3.0)), 0.5), true},
      {"ball within a box", Box({0, 0, 0}, {4, 4, 4}), Ball({1, 1, 1}, 0.5), true},

      {"capsule lying on a face, apart", Box({0, 0, 0}, unit), Capsule({0, 1.51, 0}, 0.5, 3, 2), false},
      {"capsule lying on a face, in", Box({0, 0, 0}, unit), Capsule({0, 1.49, 0}, 0.5, 3, 2), true},
      {"capsule's end at a face, apart", Box({0, 0, 0}, unit), Capsule({0, 0, 4.51}, 0.5, 3, 2), false},
      {"capsule's end at a face, in", Box({0, 0, 0}, unit), Capsule({0, 0, 4.49}, 0.5, 3, 2), true},
      // A long capsule slanting past a box's edge: nearest in the middle of
      // its segment, far from both ends.
      {"capsule past an edge, apart", Box({0, 0, 0}, unit),
       Capsule(DVec3(1, 1, 0) + DVec3(0.51 / kRoot2, 0.51 / kRoot2, 0), 0.5, 5, 0, About(-45, {0, 0, 1})), false},
      {"capsule past an edge, in", Box({0, 0, 0}, unit),
       Capsule(DVec3(1, 1, 0) + DVec3(0.49 / kRoot2, 0.49 / kRoot2, 0), 0.5, 5, 0, About(-45, {0, 0, 1})), true},
      {"capsule along a turned box, apart", Box({0, 0, 0}, {3, 0.5, 0.5}, About(90, {0, 0, 1})),
       Capsule({0, 2.5, 1.01}, 0.5, 2, 0), false},
      {"capsule along a turned box, in", Box({0, 0, 0}, {3, 0.5, 0.5}, About(90, {0, 0, 1})),
       Capsule({0, 2.5, 0.99}, 0.5, 2, 0), true},
      {"capsule through a box", Box({0, 0, 0}, unit), Capsule({0, 0, 0}, 0.1, 10, 0), true},

      {"balls, apart", Ball({0, 0, 0}, 1), Ball({0, 1.51, 0}, 0.5), false},
      {"balls, in", Ball({0, 0, 0}, 1), Ball({0, 1.49, 0}, 0.5), true},
      {"balls only touching", Ball({0, 0, 0}, 1), Ball({0, 1.5, 0}, 0.5), false},
      {"ball beside a capsule, apart", Capsule({0, 0, 0}, 0.5, 2, 1), Ball({1.01, 1.5, 0}, 0.5), false},
      {"ball beside a capsule, in", Capsule({0, 0, 0}, 0.5, 2, 1), Ball({0.99, 1.5, 0}, 0.5), true},
      {"ball beyond a capsule's end, apart", Capsule({0, 0, 0}, 0.5, 2, 1), Ball({0, 3.01, 0}, 0.5), false},
      {"ball beyond a capsule's end, in", Capsule({0, 0, 0}, 0.5, 2, 1), Ball({0, 2.99, 0}, 0.5), true},

      {"crossed capsules, apart", Capsule({0, 0, 0}, 0.5, 3, 0), Capsule({0, 1.01, 0}, 0.5, 3, 2), false},
      {"crossed capsules, in", Capsule({0, 0, 0}, 0.5, 3, 0), Capsule({0, 0.99, 0}, 0.5, 3, 2), true},
      {"parallel capsules, apart", Capsule({0, 0, 0}, 0.5, 3, 0), Capsule({5, 1.01, 0}, 0.5, 3, 0), false},
      {"parallel capsules, in", Capsule({0, 0, 0}, 0.5, 3, 0), Capsule({5, 0.99, 0}, 0.5, 3, 0), true},
      {"capsules end to end, apart", Capsule({0, 0, 0}, 0.5, 3, 0), Capsule({7.01, 0, 0}, 0.5, 3, 0), false},
      {"capsules end to end, in", Capsule({0, 0, 0}, 0.5, 3, 0), Capsule({6.99, 0, 0}, 0.5, 3, 0), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << ", the other way round";
  }
}

glm::dquat RandomTurn(std::mt19937& rng) {
  std::normal_distribution<double> n;
  return glm::normalize(glm::dquat(n(rng), n(rng), n(rng), n(rng)));
}

DVec3 InBox(const Solid& box, const DVec3& local) {
  return box.centre + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

double PointBoxDistance(const Solid& box, const DVec3& p) {
  double d2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double out = std::abs(glm::dot(box.axes[k], p - box.centre)) - box.half[k];
    if (out > 0) d2 += out * out;
  }
  return std::sqrt(d2);
}

// A turned capsule against a turned box, checked against the nearest of many
// points along its segment: whenever the sampled gap is clearly on one side of
// the radius, the answer must agree.
TEST(OverlapShapes, CapsulesAgainstBoxesAgreeWithSampledGaps) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> size(0.2, 2.0), place(-3, 3);
  int decided = 0;
  for (int n = 0; n < 400; ++n) {
    const Solid box = Box({0, 0, 0}, {size(rng), size(rng), size(rng)}, RandomTurn(rng));
    const Solid cap =
        Capsule({place(rng), place(rng), place(rng)}, size(rng) * 0.5, size(rng), n % 3, RandomTurn(rng));
    constexpr int kSamples = 2000;
    const DVec3 from = cap.centre - cap.axes[cap.axis] * cap.halfHeight;
    const DVec3 along = cap.axes[cap.axis] * (2 * cap.halfHeight);
    double gap = INFINITY;
    for (int i = 0; i <= kSamples; ++i) gap = std::min(gap, PointBoxDistance(box, from + along * (double(i) / kSamples)));
    // Between samples the gap can be smaller by at most half a sample's step.
    const double slack = glm::length(along) / kSamples;
    if (gap < cap.radius) {
      EXPECT_TRUE(Overlap(box, cap)) << n;
      ++decided;
    } else if (gap - slack > cap.radius) {
      EXPECT_FALSE(Overlap(box, cap)) << n;
      ++decided;
    }
  }
  EXPECT_GT(decided, 300);
}

// Turned boxes: a point of one well inside the other means they overlap; one
// wholly on the far side of a plane through a face of the other means not.
TEST(OverlapShapes, TurnedBoxesAgreeWithSampledPoints) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> size(0.2, 1.5), place(-2.5, 2.5), unit(-1, 1);
  int in = 0, apart = 0;
  for (int n = 0; n < 400; ++n) {
    const Solid a = Box({0, 0, 0}, {size(rng), size(rng), size(rng)}, RandomTurn(rng));
    const Solid b = Box({place(rng), place(rng), place(rng)}, {size(rng), size(rng), size(rng)}, RandomTurn(rng));
    bool sampledIn = false;
    for (int i = 0; i < 3000 && !sampledIn; ++i) {
      const DVec3 p = InBox(b, DVec3(unit(rng), unit(rng), unit(rng)) * b.half);
      bool inside = true;
      for (int k = 0; k < 3; ++k) inside = inside && std::abs(glm::dot(a.axes[k], p - a.centre)) < a.half[k] - 1e-6;
      sampledIn = inside;
    }
    bool faceParts = false;
    for (const auto& [s, t] : {std::pair{&a, &b}, std::pair{&b, &a}})
      for (int k = 0; k < 3; ++k) {
        double reach = 0;
        for (int j = 0; j < 3; ++j) reach += t->half[j] * std::abs(glm::dot(s->axes[k], t->axes[j]));
        faceParts = faceParts || std::abs(glm::dot(s->axes[k], t->centre - s->centre)) > s->half[k] + reach + 1e-6;
      }
    if (sampledIn) {
      EXPECT_TRUE(Overlap(a, b)) << n;
      ++in;
    }
    if (faceParts) {
      EXPECT_FALSE(Overlap(a, b)) << n;
      ++apart;
    }
  }
  EXPECT_GT(in, 50);
  EXPECT_GT(apart, 50);
}

}  // namespace
}  // namespace tests
