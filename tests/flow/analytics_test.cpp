/*
 * Checks that analytics events land as JSON lines in the data folder, or in a sink put in the
 * file's place. Each case starts from the fixture's reset, which clears the sink, so events go to
 * the file unless the case sets a sink itself. Two cases send events through the static calls and
 * look at the file or the log, one drives a file sink directly on a nested path, and the last
 * swaps in a collecting sink.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/analytics.h"
#include "tests/flow/flow_fixture.h"

namespace {

class AnalyticsTest : public tests::FlowFixture {};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheDataFolder) {
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Start, "3");
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Complete, "3", "b");
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Fail, "4", "");
  // The line break in the name has to be written escaped: a raw one would split this record in
  // two, and the reader, which parses line by line, would throw on the first half.
  platform::Analytics::NewDesignEvent("Login \"quoted\"\nname");
  EXPECT_EQ(platform::Analytics::EventFile(), data.path() / "analytics.jsonl");
  const auto records = AnalyticsRecords();
  // Stops the case here on a wrong count, since the checks below index up to records[3].
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0]["status"], "started");
  EXPECT_EQ(records[0]["progression01"], "3");
  EXPECT_EQ(records[1]["status"], "completed");
  EXPECT_EQ(records[1]["progression02"], "b");
  EXPECT_EQ(records[2]["status"], "failed");
  // Compares the whole object, so an extra field on a design event fails too.
  EXPECT_EQ(records[3], (nlohmann::json{{"type", "design"}, {"event", "Login \"quoted\"\nname"}}));
}

TEST_F(AnalyticsTest, AnUnwritableFileIsLoggedAndPlayGoesOn) {
  // A folder where the file should be.
  std::filesystem::create_directories(data.path() / "analytics.jsonl");
  EXPECT_NO_THROW(platform::Analytics::NewDesignEvent("x"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "analytics.jsonl"));
}

TEST_F(AnalyticsTest, AMissingFolderIsMadeBeforeTheFirstEventAndAgainAfterItIsRemoved) {
  const std::filesystem::path file = data.path() / "a" / "b" / "events.jsonl";
  platform::JsonLinesSink sink(file);
  // Opens the file anew on each call, so it sees what is on disk at that moment; a missing file
  // gives an empty list.
  const auto lines = [&file] {
    std::ifstream in(file);
    std::vector<nlohmann::json> out;
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
  };
  sink.Write({{"n", 1}});
  sink.Write({{"n", 2}});
  EXPECT_EQ(lines(), (std::vector<nlohmann::json>{{{"n", 1}}, {{"n", 2}}}));
  // Takes away both folder levels and the file while the sink is still in use, so the next write
  // must make them again, and only the record with n = 3 is left.
  std::filesystem::remove_all(data.path() / "a");
  sink.Write({{"n", 3}});
  EXPECT_EQ(lines(), (std::vector<nlohmann::json>{{{"n", 3}}}));
}

TEST_F(AnalyticsTest, ASinkCanTakeTheEventsInstead) {
  struct Collect : platform::AnalyticsSink {
    std::vector<nlohmann::json> got;
    void Write(const nlohmann::json& e) override { got.push_back(e); }
  };
  auto sink = std::make_shared<Collect>();
  platform::Analytics::SetSink(sink);
  platform::Analytics::NewDesignEvent("Shop");
  // Unhooks the sink before the checks; the local shared pointer keeps the collected events
  // readable.
  platform::Analytics::SetSink(nullptr);
  ASSERT_EQ(sink->got.size(), 1u);
  EXPECT_EQ(sink->got[0]["event"], "Shop");
  // The sink replaces the file rather than adding to it, so the event must not have created one.
  EXPECT_FALSE(std::filesystem::exists(platform::Analytics::EventFile()));
}

}  // namespace
