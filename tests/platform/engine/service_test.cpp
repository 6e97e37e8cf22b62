// Per-engine services: made on first use, one per engine, and outliving every
// object so that components can still reach them while being destroyed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace tests {
namespace {

using platform::Engine;

std::vector<std::string>* g_log = nullptr;

struct Counter : platform::EngineSystem {
  explicit Counter(Engine&) { g_log->push_back("counter made"); }
  ~Counter() override { g_log->push_back("counter gone"); }
  void PhysicsStep(float) override { ++steps; }
  int steps = 0;
};

struct Other : platform::EngineSystem {
  explicit Other(Engine&) {}
  ~Other() override { g_log->push_back("other gone"); }
};

// Reaches the service when it goes, as colliders do.
struct User : platform::Component {
  void OnDisable() override { g_log->push_back("user off, steps " + std::to_string(engine().Service<Counter>().steps)); }
};

TEST(Services, MadeOnceOnFirstUseAndDriven) {
  std::vector<std::string> log;
  g_log = &log;
  {
    Engine engine;
    EXPECT_EQ(engine.FindService<Counter>(), nullptr);
    Counter& c = engine.Service<Counter>();
    EXPECT_EQ(&engine.Service<Counter>(), &c);
    EXPECT_EQ(engine.FindService<Counter>(), &c);
    EXPECT_EQ(engine.FindService<Other>(), nullptr);
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(c.steps, 2);
    {
      Engine second;  // its own services
      EXPECT_EQ(second.FindService<Counter>(), nullptr);
      EXPECT_NE(&second.Service<Counter>(), &c);
    }
  }
  EXPECT_EQ(log, (std::vector<std::string>{"counter made", "counter made", "counter gone", "counter gone"}));
  g_log = nullptr;
}

TEST(Services, OutliveTheObjectsAndGoNewestFirst) {
  std::vector<std::string> log;
  g_log = &log;
  {
    Engine engine;
    engine.Service<Counter>();
    engine.Service<Other>();
    engine.CreateObject("user").AddComponent<User>();
    engine.Step(0.02f);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"counter made", "user off, steps 1", "other gone", "counter gone"}));
  g_log = nullptr;
}

}  // namespace
}  // namespace tests
