// A recorded run replays headless into the same game: the same event log
// line for line, the same report and the same scene at the end, from the
// recorded progress rather than whatever the data folder holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"
#include "tests/tools/run_tool.h"

namespace tests {
namespace {

TEST(RecordReplay, TheReplayGivesTheSameEventLogReportAndScene) {
  ScratchDir dir;
  const auto data = dir.path() / "data";
  {
    // The store lives in its own block so that it is closed before the game opens the same file.
    platform::SettingsStore store(data / "settings.db");
    store.SetInt("", 1);  // the second level
    store.SetInt("Coin", 500);
  }
  const auto p = [&](const char* name) { return (dir.path() / name).string(); };

  // The autopilot plays: its drags and holds are the run's input, recorded.
  const ToolRun recorded = RunTarnfell({"--headless", "--seed", "5", "--data-dir", data.string(), "--autopilot",
                                        "--record", p("run.replay"), "--trace", p("first.jsonl"),
                                        "--dump", p("first.json")});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const auto first = ReadLines(p("first.jsonl"));
  ASSERT_GT(first.size(), 3u);
  // The level's end; a shot of the same frame may follow it.
  const auto end = std::find_if(first.begin(), first.end(),
                                [](const std::string& l) { return Contains(l, "\"event\":\"end_game\""); });
  // Must hold before end is dereferenced or stepped past below.
  ASSERT_NE(end, first.end());
  // The log counts levels from 1, so the stored 1 appears as 2.
  EXPECT_TRUE(Contains(*end, "\"level\":2")) << *end;
  EXPECT_TRUE(std::all_of(end + 1, first.end(), [](const std::string& l) { return Contains(l, "\"event\":\"shot\""); }))
      << first.back();
  // Read after the recorded run, which may itself move the progress on; what the replay must not
  // change is this later value.
  const auto storedAfter = platform::SettingsStore(data / "settings.db").GetInt("", -1);

  // No data folder, seed or autopilot is given: progress, coins and input have to come from the
  // recording.
  const ToolRun replayed = RunTarnfell({"--replay", p("run.replay"), "--trace", p("second.jsonl"), "--dump",
                                        p("second.json")});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(ReadLines(p("second.jsonl")), first);
  EXPECT_EQ(replayed.out, recorded.out);
  // Comparing parsed documents leaves key order and spacing out of it.
  EXPECT_EQ(nlohmann::json::parse(ReadText(p("second.json"))), nlohmann::json::parse(ReadText(p("first.json"))));
  EXPECT_EQ(platform::SettingsStore(data / "settings.db").GetInt("", -1), storedAfter)
      << "a replay leaves the recorded run's folder alone";

  // A second replay is the same again.
  const ToolRun again = RunTarnfell({"--replay", p("run.replay"), "--trace", p("third.jsonl")});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadLines(p("third.jsonl")), first);
}

TEST(RecordReplay, ReplaysRefuseWhatTheRecordingDecidesAndBadFiles) {
  ScratchDir dir;
  const auto rec = (dir.path() / "short.replay").string();
  // One short recording serves the cases below, so each refusal but the missing file's is caused
  // by the option added to it.
  ASSERT_EQ(RunTarnfell({"--headless", "--frames", "30", "--data-dir", (dir.path() / "d").string(), "--record", rec})
                .status,
            0);
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--replay", rec, "--seed", "3"}, "takes the seed, scene, screen size and tuning from the recording"},
      {{"--replay", rec, "--window"}, "--replay runs headless"},
      {{"--replay", rec, "--frames", "10"}, "runs the recorded frames"},
      {{"--replay", (dir.path() / "missing").string()}, "cannot be read"},
      {{"--replay", rec, "--input", rec}, "plays its own recorded input"},
      {{"--replay", rec, "--autopilot"}, "plays its own recorded input"},
  };
  // Any non-zero status passes, so it is the message that shows the run was refused for the right
  // reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const ToolRun r = RunTarnfell(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Contains(r.err, c.error)) << r.err;
  }
  // The same recording replays when given alone, for the 30 frames it was made with, which shows
  // that the file itself was not the cause of the refusals.
  const ToolRun ok = RunTarnfell({"--replay", rec});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_TRUE(Contains(ok.out, "scene Main: 30 frames")) << ok.out;
}

TEST(SceneDumpProgram, FramesThenDumpWritesTheStateAfterThoseFrames) {
  ScratchDir dir;
  const auto file = (dir.path() / "dump.json").string();
  const ToolRun r = RunTarnfell({"--headless", "--frames", "45", "--data-dir", (dir.path() / "d").string(), "--dump",
                                 file});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dump = nlohmann::json::parse(ReadText(file));
  for (const char* key : {"scene", "frame", "time_scale", "camera", "settings", "objects"})
    EXPECT_TRUE(dump.contains(key)) << key;
  EXPECT_EQ(dump["scene"], "Main");
  // The dump is taken after the last asked frame, so its frame number equals the --frames value.
  EXPECT_EQ(dump["frame"], 45);
  EXPECT_TRUE(dump["camera"]["fov"].is_number());
  // Without this flag the rectangle checks would pass on a dump that has no UI objects at all.
  bool sawUi = false;
  for (const auto& o : dump["objects"]) {
    // ASSERT stops at the first malformed object, before later lines index into it.
    ASSERT_TRUE(o["path"].is_string());
    ASSERT_TRUE(o["components"].is_array());
    if (o.contains("ui")) {
      sawUi = true;
      // The right edge is the first number plus the third, left and width, with a small allowance
      // for float rounding. The size is asserted first because both are read by index.
      ASSERT_EQ(o["ui"]["rect"].size(), 4u) << o.dump();
      // Inside the run's 960 x 540 screen.
      EXPECT_LE(o["ui"]["rect"][0].get<double>() + o["ui"]["rect"][2].get<double>(), 960.0 + 1e-3) << o.dump();
    }
  }
  EXPECT_TRUE(sawUi);
}

}  // namespace
}  // namespace tests
