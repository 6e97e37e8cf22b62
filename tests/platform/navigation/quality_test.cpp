// Avoidance quality: agents steer round each other at every quality but
// None, a change takes effect at once, and qualities are read by name.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/log/log.h"
#include "platform/navigation/nav_quality_values.h"
#include "tests/platform/navigation/nav_fixture.h"

namespace tests {
namespace {

using namespace nav;
using platform::AvoidanceQuality;

// Two agents crossing at right angles, due to meet in the middle.
TEST(NavAvoidanceQuality, CrossingAgentsKeepApartAtEveryQualityButNone) {
  struct Case {
    AvoidanceQuality quality;
    bool setLater;  // changed from High once both are on their way
  };
  // Low and None are also tried as a later change, which shows that a quality set on a moving
  // agent takes effect both when it weakens the steering and when it switches it off.
  for (const Case c : {Case{AvoidanceQuality::High, false}, Case{AvoidanceQuality::Good, false},
                       Case{AvoidanceQuality::Medium, false}, Case{AvoidanceQuality::Low, false},
                       Case{AvoidanceQuality::Low, true}, Case{AvoidanceQuality::None, false},
                       Case{AvoidanceQuality::None, true}}) {
    SCOPED_TRACE(testing::Message() << platform::AvoidanceQualityName(c.quality) << (c.setLater ? ", set later" : ""));
    Engine engine;
    Sea(engine);
    // Both paths cross at (0.2, 0.2), and both agents start 10.2 short of it, so with equal
    // settings they would arrive there together.
    NavMeshAgent& a = Agent(engine, "a", {-10, 0, 0.2f});
    NavMeshAgent& b = Agent(engine, "b", {0.2f, 0, -10});
    for (NavMeshAgent* x : {&a, &b}) {
      x->radius = 1;
      x->stoppingDistance = 0.3f;
      if (!c.setLater) x->avoidanceQuality = c.quality;
    }
    a.SetDestination({10, 0, 0.2f});
    b.SetDestination({0.2f, 0, 10});
    float closest = 1e9f;
    Steps(engine, 600, [&] {
      // Runs after a step and matches a single frame count, so the change is made once. Until then
      // the agents keep their default quality.
      if (c.setLater && engine.frameCount() == 20)
        for (NavMeshAgent* x : {&a, &b}) x->avoidanceQuality = c.quality;
      closest = std::min(closest, FlatDistance(a.transform().position(), b.transform().position()));
    });
    // The distances are between centres, so two agents of radius 1 touch at 2.
    const float touching = a.radius + b.radius;
    if (c.quality == AvoidanceQuality::None) {
      // No steering: they run into each other, and only the pushes keep
      // them from going through (meeting squarely, they hold each other up).
      EXPECT_LT(closest, touching);
      // With a touching distance of 2, the centres must come closer than 2 but stay more than 1
      // apart.
      EXPECT_GT(closest, 0.5f * touching);
      // Arrival is not checked here, because agents that hold each other up need not reach their
      // destinations.
      continue;
    }
    EXPECT_GE(closest, 0.95f * touching);
    // Twice the stopping distance of 0.3, which leaves room for an agent that halts a little
    // early.
    EXPECT_LT(FlatDistance(a.transform().position(), {10, 0, 0.2f}), 0.6f);
    EXPECT_LT(FlatDistance(b.transform().position(), {0.2f, 0, 10}), 0.6f);
  }
}

TEST(NavAvoidanceQuality, NamesReadBackAndUnknownOnesAreNamed) {
  for (const AvoidanceQuality q : {AvoidanceQuality::None, AvoidanceQuality::Low, AvoidanceQuality::Medium,
                                   AvoidanceQuality::Good, AvoidanceQuality::High})
    EXPECT_EQ(platform::ParseAvoidanceQuality(platform::AvoidanceQualityName(q)), q);
  // Reading ignores case, while the names written out are capitalised.
  EXPECT_EQ(platform::ParseAvoidanceQuality("medium"), AvoidanceQuality::Medium);
  try {
    platform::ParseAvoidanceQuality("Ultra");
    // Reached only when the call above did not throw.
    FAIL() << "no error";
  } catch (const platform::AvoidanceQualityError& e) {
    EXPECT_STREQ(e.what(), "unknown avoidance quality \"Ultra\"; expected one of None, Low, Medium, Good, High");
  }
}

TEST(NavAvoidanceQuality, SceneValuesNameABadField) {
  struct Case {
    nlohmann::json value;  // null: the field is left out
    bool read;
    AvoidanceQuality expected;
    std::string error;
  };
  // The rows that read expect a value other than High, the starting value below, so a reader that
  // wrote nothing would fail them. The rows that fail expect High, which shows that the variable
  // is left untouched.
  const Case cases[] = {
      {"Low", true, AvoidanceQuality::Low, ""},
      {"none", true, AvoidanceQuality::None, ""},
      {"Ultra", false, AvoidanceQuality::High, "Main.Boat.avoidanceQuality unknown avoidance quality \"Ultra\""},
      {3, false, AvoidanceQuality::High, "Main.Boat.avoidanceQuality has the wrong kind of value: 3"},
      {nullptr, false, AvoidanceQuality::High, "Main.Boat.avoidanceQuality missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    platform::CapturingLog log;
    nlohmann::json boat = nlohmann::json::object();
    // A null row leaves the key out altogether, so it tests a missing field and not a stored null.
    if (!c.value.is_null()) boat["avoidanceQuality"] = c.value;
    const auto values = platform::SceneValues::FromJson("Main", {{"Boat", boat}});
    AvoidanceQuality q = AvoidanceQuality::High;
    EXPECT_EQ(platform::ReadAvoidanceQuality(values.Section("Boat"), "avoidanceQuality", q), c.read);
    EXPECT_EQ(q, c.expected);
    if (c.error.empty()) {
      EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    } else {
      // The expected text starts with scene, section and field, as in Main.Boat.avoidanceQuality,
      // so the message leads straight to the bad entry.
      EXPECT_TRUE(log.Contains(platform::LogLevel::Error, c.error)) << log.Lines().size();
    }
  }
}

}  // namespace
}  // namespace tests
