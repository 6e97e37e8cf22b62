// Tuning from the command line: bad names, fields and values stop the run
// before anything is built and say what is known; good ones change the game;
// --assets runs on another copy of the data.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/tools/run_tool.h"

namespace tests {
namespace {

// The autopilot plays, so that a level runs to its end.
ToolRun Headless(const ScratchDir& dir, std::vector<std::string> args) {
  // The flags go in front of the caller's own arguments, in this order. `args` is a copy, so the
  // caller's list stays as it was. The data folder lies inside the scratch folder, so calls with
  // the same `dir` share it.
  args.insert(args.begin(), {"--headless", "--autopilot", "--data-dir", (dir.path() / "data").string()});
  return RunTarnfell(args);
}

// Each bad override is tried twice, once on a game run and once on `tune --list`. Both must exit
// with status 2 and give the same message on stderr, so a change to the wording or the check has
// to hold for both commands.
TEST(TuneCommand, BadOverridesAreRefusedWithWhatIsKnown) {
  ScratchDir dir;
  // `error` is only a fragment of the expected message. That is why one override can appear twice,
  // to check two parts of the same text.
  const struct {
    const char* tune;
    const char* error;
  } cases[] = {
      {"GameManager.endCoin", "expected NAME.FIELD=VALUE"},
      {"endCoin=5", "expected NAME.FIELD=VALUE"},
      {"GameManagr.endCoin=5", "unknown name \"GameManagr\""},
      {"GameManagr.endCoin=5", "known names: "},
      {"GameManager.endcoin=5", "unknown field \"endcoin\" of GameManager; known fields: endCoin"},
      {"GameManager.endCoin=lots", "bad value \"lots\" for GameManager.endCoin: expected a whole number"},
      {"GameManager.endCoin=2.5", "expected a whole number"},
      {"DesertWorld.skyZenith=1,2", "expected 3 comma-separated numbers"},
      {"DesertWorld.skyZenith=1,2,x", "expected 3 comma-separated numbers"},
  };
  for (const auto& c : cases) {
    // The expectations in the loop don't stop it, so the trace is what tells which override a
    // failure belongs to.
    SCOPED_TRACE(c.tune);
    const ToolRun r = Headless(dir, {"--tune", c.tune});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, c.error)) << r.err;
    EXPECT_FALSE(Contains(r.out, "scene Main")) << "nothing ran";
    const ToolRun list = RunTarnfell({"tune", "--list", "--tune", c.tune});
    EXPECT_EQ(list.status, 2);
    EXPECT_TRUE(Contains(list.err, c.error)) << list.err;
  }
}

TEST(TuneCommand, TheRewardBaseAndTheListFollowTheOverrides) {
  ScratchDir dir;
  // The untuned run is the baseline for the reward. It has its own trace name because both runs
  // write into the same scratch folder.
  const ToolRun plain = Headless(dir, {"--trace", (dir.path() / "plain.jsonl").string()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const ToolRun tuned = Headless(dir, {"--tune", "GameManager.endCoin=700", "--trace", (dir.path() / "t.jsonl").string()});
  ASSERT_EQ(tuned.status, 0) << tuned.err;
  // The last line of the trace has to be the end of the game, as the reward is read from it.
  const auto end = nlohmann::json::parse(ReadLines(dir.path() / "t.jsonl").back());
  ASSERT_EQ(end["event"], "end_game");
  EXPECT_GE(end["reward"].get<int>(), 700) << "a win pays the base and a bonus per kill";
  // The baseline has to stay under 700, or the check above would pass without the override having
  // any effect.
  const auto plainEnd = nlohmann::json::parse(ReadLines(dir.path() / "plain.jsonl").back());
  EXPECT_LT(plainEnd["reward"].get<int>(), 700);

  // Two overrides in one call must both take effect. The values are printed in the list's own
  // form, so the `1` given for the last component comes back as `1.0`.
  const ToolRun list = RunTarnfell({"tune", "--list", "--scene", "Main", "--tune", "GameManager.endCoin=700",
                                    "--tune", "DesertWorld.skyZenith=0.5,0.25,1"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(Contains(list.out, "Main.GameManager.endCoin = 700  (tuned)\n")) << list.out;
  EXPECT_TRUE(Contains(list.out, "Main.DesertWorld.skyZenith = 0.5,0.25,1.0  (tuned)\n")) << list.out;
  EXPECT_TRUE(Contains(list.out, "Main.DesertWorld.fogStart = ")) << list.out;
  // Fields the file leaves to a component's defaults are listed and tuned like the rest.
  EXPECT_TRUE(Contains(list.out, "Main.Boat.health = 100\n")) << list.out;
  // An enum field is listed by the name of its value, and the override below is given in the same
  // form.
  EXPECT_TRUE(Contains(list.out, "Main.BoatStrong.avoidanceQuality = High\n")) << list.out;
  // An override reaches only the name it gives: `Boat` moves to 4.5 while `BoatWeak` keeps 3.5 for
  // the same field.
  const ToolRun defaults = RunTarnfell({"tune", "--list", "--scene", "Main", "--tune", "Boat.timeToShoot=4.5",
                                        "--tune", "BoatStrong.avoidanceQuality=Low"});
  ASSERT_EQ(defaults.status, 0) << defaults.err;
  EXPECT_TRUE(Contains(defaults.out, "Main.Boat.timeToShoot = 4.5  (tuned)\n")) << defaults.out;
  EXPECT_TRUE(Contains(defaults.out, "Main.BoatWeak.timeToShoot = 3.5\n")) << defaults.out;
  EXPECT_TRUE(Contains(defaults.out, "Main.BoatStrong.avoidanceQuality = Low  (tuned)\n")) << defaults.out;
  const ToolRun unknown = RunTarnfell({"tune", "--list", "--scene", "Nowhere"});
  EXPECT_EQ(unknown.status, 2);
  // The search for `Main` starts at the list of known scenes, so the word appearing earlier in the
  // message would not count.
  const size_t known = unknown.err.find("known scenes: ");
  ASSERT_NE(known, std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("Main", known), std::string::npos) << unknown.err;
}

TEST(TuneCommand, AssetsRunsOnAnotherCopyOfTheData) {
  ScratchDir dir;
  const auto copy = dir.path() / "assets";
  // The whole folder is copied first and then two files are replaced, so the run finds everything
  // else it needs and the source assets stay untouched.
  std::filesystem::copy(SourcePath("assets"), copy, std::filesystem::copy_options::recursive);
  // A first level of one boat, and a changed default.
  std::ofstream(copy / "Level" / "Level 1.json")
      << R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": ["Boat"], "spawnDelay": 1.0, "timeToNext": 1.0}]})";
  // The scene is read and parsed completely before the same path is opened for writing, which
  // empties the file. The temporary stream closes at the end of its statement, so the text is on
  // disk before the tool starts.
  auto main = nlohmann::json::parse(ReadText(copy / "scenes" / "Main.json"));
  main["DesertWorld"]["fogStart"] = 12;
  std::ofstream(copy / "scenes" / "Main.json") << main.dump();

  const auto trace = dir.path() / "trace.jsonl";
  const ToolRun r = Headless(dir, {"--assets", copy.string(), "--trace", trace.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "result: You Win")) << r.out;
  // Only the copy's one boat, once per run of the schedule (the opening
  // camera move starts it a second time).
  int spawns = 0;
  for (const std::string& line : ReadLines(trace)) {
    const auto j = nlohmann::json::parse(line);
    // Other events are skipped before `type` is looked at, since only spawns are counted here.
    if (j["event"] != "spawn") continue;
    ++spawns;
    EXPECT_EQ(j["type"], "Boat") << line;
  }
  // The lower bound matters too: without a spawn the loop above would have checked nothing and
  // still passed.
  EXPECT_GE(spawns, 1);
  EXPECT_LE(spawns, 2);
  // The line ends right after 12, without the `(tuned)` mark, because the value comes from the
  // copied file and not from an override.
  const ToolRun list = RunTarnfell({"tune", "--list", "--assets", copy.string()});
  EXPECT_TRUE(Contains(list.out, "Main.DesertWorld.fogStart = 12\n")) << list.out;
  const ToolRun missing = Headless(dir, {"--assets", (dir.path() / "nothing").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(Contains(missing.err, "not a folder")) << missing.err;
}

}  // namespace
}  // namespace tests
