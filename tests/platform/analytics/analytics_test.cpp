// The game-analytics hook: level progression by number and custom events by
// name, as the records a sink receives.

#include <gtest/gtest.h>

#include <memory>

#include "platform/analytics/analytics.h"

namespace {

using platform::ProgressionStatus;
namespace Analytics = platform::Analytics;

// Sends three progression events and one design event through the shared analytics functions and
// compares what the installed sink recorded with the expected JSON, in order. Level numbers arrive
// as decimal text, -1 included, and progression02 stays empty.
TEST(AnalyticsHookTest, LevelProgressionAndCustomEventsReachTheSink) {
  auto sink = std::make_shared<platform::RecordingAnalyticsSink>();
  Analytics::SetSink(sink);
  Analytics::NewProgressionEvent(ProgressionStatus::Start, 0);
  Analytics::NewProgressionEvent(ProgressionStatus::Complete, 12);
  Analytics::NewProgressionEvent(ProgressionStatus::Fail, -1);
  Analytics::NewDesignEvent("Kelto Try Login");
  // The sink is shared by the whole program, so it is detached here; the local pointer keeps the
  // recorded events readable.
  Analytics::SetSink(nullptr);
  const nlohmann::json want = nlohmann::json::parse(R"([
    {"type":"progression","status":"started","progression01":"0","progression02":""},
    {"type":"progression","status":"completed","progression01":"12","progression02":""},
    {"type":"progression","status":"failed","progression01":"-1","progression02":""},
    {"type":"design","event":"Kelto Try Login"}
  ])");
  // Fatal on a mismatch, because the loop indexes both lists by the same i.
  ASSERT_EQ(sink->events().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(sink->events()[i], want[i]) << i;
  sink->Clear();
  EXPECT_TRUE(sink->events().empty());
}

}  // namespace
