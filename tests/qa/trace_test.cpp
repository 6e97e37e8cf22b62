// The event log's frame: each line's frame, time and event name; ids that
// stay with one life of an object and change when a pooled copy is reused;
// listeners that go away with the log.

#include <gtest/gtest.h>

#include <sstream>

#include "game/qa/trace.h"
#include "platform/engine/engine.h"

namespace {

using tarnfell::qa::TraceLog;

// A source for this test only: it logs raises of a test event.
platform::Event<int> testEvent;
TARNFELL_TRACE_SOURCE(TestOnly) {
  log.Listen(testEvent, [&log](int n) { log.Emit("test_event").Field("n", n).Field("half", n * 0.5f); });
}

std::vector<nlohmann::json> Lines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(TraceLog, LinesCarryTheFrameFromZeroTheGameTimeAndTheEvent) {
  platform::Engine engine;
  std::ostringstream out;
  {
    TraceLog log(engine, out);
    log.Attach();
    testEvent.Raise(1);  // before the first frame
    engine.Step(0.25f);
    testEvent.Raise(2);  // during and after the first frame count as frame 0
    engine.Step(0.25f);
    engine.Step(0.25f);
    testEvent.Raise(3);
  }
  testEvent.Raise(4);  // the log has detached
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 3u) << out.str();
  const struct {
    int frame;
    double t;
    int n;
  } want[] = {{0, 0.0, 1}, {0, 0.25, 2}, {2, 0.75, 3}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i]["frame"], want[i].frame);
    EXPECT_DOUBLE_EQ(lines[i]["t"].get<double>(), want[i].t);
    EXPECT_EQ(lines[i]["event"], "test_event");
    EXPECT_EQ(lines[i]["n"], want[i].n);
  }
  // The fixed fields come first, in this order.
  EXPECT_EQ(out.str().rfind("{\"frame\":0,\"t\":0.0,\"event\":\"test_event\",\"n\":1", 0), 0u);
  EXPECT_EQ(lines[1]["half"].dump(), "1.0");
  EXPECT_FALSE(testEvent.HasSubscribers());
}

TEST(TraceLog, AnIdBelongsToOneLifeOfAnObject) {
  platform::Engine engine;
  std::ostringstream out;
  TraceLog log(engine, out);
  platform::GameObject& a = engine.CreateObject("Missile(Clone)");
  platform::GameObject& b = engine.CreateObject("Boat(Clone)");
  const int first = log.Born(a, "Missile");
  EXPECT_EQ(log.IdOf(a), first);
  EXPECT_EQ(log.TypeOf(a), "Missile");
  // Never born: a fresh id, kept from then on, and a type from the name.
  const int other = log.IdOf(b);
  EXPECT_NE(other, first);
  EXPECT_EQ(log.IdOf(b), other);
  EXPECT_EQ(log.TypeOf(b), "Boat");
  // The same object taken from a pool again is a new life.
  const int second = log.Born(a, "Missile");
  EXPECT_NE(second, first);
  EXPECT_NE(second, other);
  EXPECT_EQ(log.IdOf(a), second);
}

TEST(TraceLog, AHandlerKeepsTheGamesOwnRaiseGoingOnBadText) {
  platform::Event<std::string> named;  // outlives the log, as the game's static events do
  platform::Engine engine;
  std::ostringstream out;
  TraceLog log(engine, out);
  int after = 0;
  log.Listen(named, [&log](std::string s) { log.Emit("named").Field("name", s); });
  named.Add(&after, [&after](std::string) { ++after; });
  named.Raise(std::string("bad \xff utf-8"));
  EXPECT_EQ(after, 1);
  EXPECT_NE(out.str().find("\"event\":\"named\""), std::string::npos) << out.str();
}

}  // namespace
