// The log: levels, messages written exactly as given, the capturing sink.

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace tests {
namespace {

using platform::CapturingLog;
using platform::LogLevel;
namespace Log = platform::Log;

// Writes through the global log and reads the messages back from capturing sinks, which take in
// messages from their construction to their destruction. The stderr level is global as well, so
// the tests that raise it set it back to Info at the end.
TEST(Log, CapturesEachMessageExactlyWithItsLevel) {
  CapturingLog log;
  // This quiets stderr only: the debug line below must still be captured.
  Log::SetStderrLevel(LogLevel::Error);
  Log::Debug("d");
  Log::Info("KeltoLegacyService- fetched 3 records");
  Log::Warning("<color=cyan>[KELTO_MANAGER::OnLogin]</color> - ok");
  Log::Error("<color=red>[KELTO_MANAGER::ERROR]</color> - no token");
  Log::SetStderrLevel(LogLevel::Info);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].level, LogLevel::Debug);
  EXPECT_EQ(lines[1].text, "KeltoLegacyService- fetched 3 records");
  EXPECT_EQ(lines[2].text, "<color=cyan>[KELTO_MANAGER::OnLogin]</color> - ok");
  EXPECT_EQ(lines[3].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains("no token"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "OnLogin"));
  // Level and text must match in the same message; "OnLogin" came as a warning.
  EXPECT_FALSE(log.Contains(LogLevel::Error, "OnLogin"));
  EXPECT_EQ(log.Count(LogLevel::Info), 1u);
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Log, ACaptureSeesOnlyItsLifetime) {
  Log::SetStderrLevel(LogLevel::Error);
  Log::Info("before");
  {
    CapturingLog outer;
    {
      CapturingLog inner;
      Log::Info("both");
    }
    Log::Info("outer only");
    // The inner capture did not take "both" away from the outer one, and "before" came too early
    // to count.
    EXPECT_EQ(outer.Lines().size(), 2u);
  }
  Log::SetStderrLevel(LogLevel::Info);
}

TEST(Log, LevelNames) {
  EXPECT_EQ(platform::LogLevelName(LogLevel::Debug), "debug");
  EXPECT_EQ(platform::LogLevelName(LogLevel::Warning), "warning");
}

}  // namespace
}  // namespace tests
