// Random numbers: ranges (integers exclude b, floats include both ends) and deterministic seeding.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/random.h"
#include "tests/common/engine_fixture.h"

namespace tests {
namespace {

namespace Random = platform::Random;

TEST(Random, IntegerRangesExcludeTheUpperEnd) {
  struct Case {
    int a, b;
    std::set<int> all;  // every value that may come out
  } cases[] = {
      {0, 1, {0}},
      {0, 2, {0, 1}},
      {-3, 2, {-3, -2, -1, 0, 1}},
      {0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {5, 5, {5}},  // empty range: a
      {7, 3, {7}},  // reversed: a
  };
  Random::InitState(12);
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.a, c.b));
    EXPECT_EQ(seen, c.all) << c.a << ".." << c.b;
  }
}

TEST(Random, FullIntRangeStaysInside) {
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(Random, FloatRangesIncludeBothEnds) {
  // The extreme words of the source give exactly the two ends.
  auto src = std::make_shared<ScriptedRandom>();
  src->words = {0u, 0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0x80000000u};
  ScopedRandom scope(src);
  EXPECT_EQ(Random::Range(0.1f, 2.0f), 0.1f);
  EXPECT_EQ(Random::Range(0.1f, 2.0f), 2.0f);
  EXPECT_EQ(Random::Range(-5.0f, -1.0f), -5.0f);
  EXPECT_EQ(Random::Range(-5.0f, -1.0f), -1.0f);
  EXPECT_NEAR(Random::Range(0.0f, 10.0f), 5.0f, 1e-5);
}

TEST(Random, FloatDrawsStayWithinTheEnds) {
  Random::InitState(99);
  const std::pair<float, float> ranges[] = {{0.1f, 2.0f}, {-1, 1}, {0, 0}, {3, -3}, {1e-3f, 1e6f}};
  for (auto [a, b] : ranges) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    for (int i = 0; i < 5000; ++i) {
      const float v = Random::Range(a, b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  for (int i = 0; i < 1000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

std::vector<float> Draws(uint64_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::Range(0.0f, 1.0f));
  }
  return out;
}

TEST(Random, SeedingIsDeterministic) {
  EXPECT_EQ(Draws(1), Draws(1));
  EXPECT_EQ(Draws(123456789), Draws(123456789));
  EXPECT_NE(Draws(1), Draws(2));
  EXPECT_NE(Draws(7), Draws(7 + (uint64_t{1} << 32))) << "the high half of the seed counts";
}

TEST(Random, KnownFirstDrawsOfSeedOne) {
  // mt19937 is specified by the standard: seeded with 1 its first word is
  // 1791095845, which is below the rejection limit, so the draw is that
  // word modulo the span, on every platform.
  Random::InitState(1);
  EXPECT_EQ(Random::Range(0, 1000000), 1791095845 % 1000000);
}

TEST(Random, AScriptedSourceGivesChosenDraws) {
  ScopedRandom scope;
  scope.script().floats = {0.55f};
  scope.script().ints = {3, 9};
  EXPECT_EQ(Random::Range(0.1f, 2.0f), 0.55f);
  EXPECT_EQ(Random::Range(0, 10), 3);
  EXPECT_EQ(Random::Range(0, 10), 9);
  const int next = Random::Range(0, 10);  // the queue is empty: a real draw
  EXPECT_GE(next, 0);
  EXPECT_LT(next, 10);
}

}  // namespace
}  // namespace tests
