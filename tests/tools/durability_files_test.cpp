// Bad input stops a run before play with status 2 and names the file and the
// field; a level that never ends, a write that fails and a machine that runs
// out each have their own status; nothing is stored that the run did not do.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"
#include "tests/common/small_disk.h"
#include "tests/tools/limited_run.h"
#include "tests/tools/run_tool.h"

namespace tests {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A copy of the shipped assets to break.
class AssetCopy {
 public:
  AssetCopy() { fs::copy(SourcePath("assets"), path(), fs::copy_options::recursive); }
  fs::path path() const { return dir_.path() / "assets"; }
  fs::path operator/(const std::string& rel) const { return path() / rel; }
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(path() / rel) << text; }
  void Level(int n, const std::string& groups) const {
    Write("Level/Level " + std::to_string(n) + ".json",
          R"({"levelType": "Main", "world": "Desert", "spawnDatas": [)" + groups + "]}");
  }

 private:
  ScratchDir dir_;
};

int StoredInt(const fs::path& data, const std::string& key) {
  return platform::SettingsStore(data / "settings.db").GetInt(key, -1);
}

bool WholeLines(const fs::path& file) {
  const std::string text = ReadText(file);
  if (!text.empty() && text.back() != '\n') return false;
  for (const std::string& line : ReadLines(file))
    if (!Json::accept(line)) return false;
  return true;
}

TEST(BadFiles, ALevelFileThatDoesNotLoadStopsTheRunBeforePlayAndNamesTheFileAndField) {
  const std::string boat = R"({"enemyType": ["Boat"], "spawnDelay": 1.0, "timeToNext": 1.0})";
  const struct {
    const char* what;
    int storedLevel;
    std::function<void(const AssetCopy&)> breakIt;
    std::vector<std::string> says;
  } cases[] = {
      {"truncated", 0,
       [](const AssetCopy& a) {
         const std::string text = ReadText(a / "Level/Level 1.json");
         a.Write("Level/Level 1.json", text.substr(0, text.size() / 2));
       },
       {"Level/Level 1"}},
      {"wrong type", 0,
       [&](const AssetCopy& a) { a.Level(1, R"({"enemyType": ["Boat"], "spawnDelay": "soon", "timeToNext": 1.0})"); },
       {"Level/Level 1", "spawnDatas[0].spawnDelay"}},
      {"negative delay", 0,
       [&](const AssetCopy& a) { a.Level(1, boat + R"(, {"enemyType": [], "spawnDelay": 1.0, "timeToNext": -2.0})"); },
       {"Level/Level 1", "spawnDatas[1].timeToNext"}},
      {"unknown enemy kind", 0,
       [&](const AssetCopy& a) { a.Level(1, R"({"enemyType": ["Boat", "Submarine"], "spawnDelay": 1.0, "timeToNext": 1.0})"); },
       {"Level/Level 1", "spawnDatas[0].enemyType[1]", "Submarine"}},
      {"no Level 1", 0, [](const AssetCopy& a) { fs::remove(a / "Level/Level 1.json"); }, {"Level/Level 1"}},
      // Never Level 1 in its place, and never marked won.
      {"a missing middle level", 2, [](const AssetCopy& a) { fs::remove(a / "Level/Level 3.json"); },
       {"Level/Level 3", "missing"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssetCopy assets;
    c.breakIt(assets);
    ScratchDir data;
    platform::SettingsStore(data.path() / "settings.db").SetInt("", c.storedLevel);
    const ToolRun r = RunTarnfell({"--headless", "--autopilot", "--assets", assets.path().string(), "--data-dir",
                                   data.path().string()});
    EXPECT_EQ(r.status, 2) << r.err;
    for (const std::string& part : c.says) EXPECT_TRUE(Contains(r.err, part)) << r.err;
    EXPECT_FALSE(Contains(r.out, "scene Main")) << "nothing was played: " << r.out;
    EXPECT_EQ(StoredInt(data.path(), ""), c.storedLevel);
    EXPECT_EQ(StoredInt(data.path(), "Coin"), -1) << "no reward was paid";
  }
}

TEST(BadFiles, AGunFileIsCheckedOnLoadAndAMissingOrBrokenOneIsAnError) {
  const auto Set = [](const char* field, Json value) {
    return [=](const AssetCopy& a) {
      Json gun = Json::parse(ReadText(a / "Gun/AR.json"));
      gun[field] = value;
      a.Write("Gun/AR.json", gun.dump());
    };
  };
  const struct {
    const char* what;
    std::function<void(const AssetCopy&)> breakIt;
    std::vector<std::string> says;
  } cases[] = {
      {"no damage", Set("damage", 0), {"Gun/AR", "\"damage\" must be more than 0"}},
      {"negative damage", Set("damage", -5), {"Gun/AR", "\"damage\""}},
      {"a fraction of damage", Set("damage", 2.5), {"Gun/AR", "\"damage\" has the wrong kind"}},
      {"negative rate", Set("rate", -0.1), {"Gun/AR", "\"rate\" must be more than 0"}},
      {"no rate", Set("rate", 0), {"Gun/AR", "\"rate\""}},
      {"no ammunition", Set("ammunation", 0), {"Gun/AR", "\"ammunation\" must be at least 1"}},
      {"missing", [](const AssetCopy& a) { fs::remove(a / "Gun/MiniGun.json"); }, {"Gun/MiniGun"}},
      {"not JSON", [](const AssetCopy& a) { a.Write("Gun/M2Browning.json", "{\"gun\": \"M2Browning\", "); },
       {"Gun/M2Browning"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AssetCopy assets;
    c.breakIt(assets);
    ScratchDir data;
    const ToolRun r = RunTarnfell({"--headless", "--autopilot", "--assets", assets.path().string(), "--data-dir",
                                   data.path().string()});
    EXPECT_EQ(r.status, 2) << r.err;
    for (const std::string& part : c.says) EXPECT_TRUE(Contains(r.err, part)) << r.err;
    EXPECT_FALSE(Contains(r.err, "using the AR's")) << r.err;
    EXPECT_FALSE(Contains(r.out, "scene Main")) << r.out;
  }
}

TEST(BadOptions, TuningValuesMustFitTheFieldsKindAndRangeAndNothingIsStored) {
  const struct {
    const char* tune;
    const char* says;
  } cases[] = {
      {"Player.life=99999999999", "expected a whole number (32-bit)"},
      {"EnemySpawn.distanceBetweenPositions=1e39", "expected a number (32-bit float)"},
      {"GameManager.endCoin=-1000", "value -1000 for GameManager.endCoin is out of its range"},
      {"Player.life=0", "out of its range"},
      {"AimUI.aimColor=1,1,1,3", "value 3.0 for AimUI.aimColor is out of its range [0, 1]"},
      // Ranges from a component's table, for fields the file names and for those it leaves to the defaults.
      {"BoatWeak.health=0", "value 0 for BoatWeak.health is out of its range [1, 1000000]"},
      {"Boat.timeToShoot=0.0", "value 0.0 for Boat.timeToShoot is out of its range [0.01, 600]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tune);
    ScratchDir data;
    const ToolRun r = RunTarnfell({"--headless", "--autopilot", "--data-dir", data.path().string(), "--tune", c.tune});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    EXPECT_FALSE(Contains(r.out, "scene Main")) << r.out;
    EXPECT_FALSE(fs::exists(data.path() / "settings.db")) << "refused at the option check, before the store";
  }
  // Every shipped value has a range and lies in it: tuning a field to its own value is accepted.
  const ToolRun list = RunTarnfell({"tune", "--list"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::vector<std::string> all;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find(" = ");
    ASSERT_NE(eq, std::string::npos) << line;
    const std::string name = line.substr(line.find('.') + 1, eq - line.find('.') - 1);
    // A section two scenes share is checked against the first scene's values.
    if (std::find(all.begin(), all.end(), name) != all.end()) continue;
    all.push_back(name);
    all.push_back("--tune");
    all.push_back(name + "=" + line.substr(eq + 3));
  }
  ASSERT_GT(all.size(), 100u);
  std::vector<std::string> args = {"tune", "--list"};
  for (size_t i = 0; i < all.size(); i += 3) args.insert(args.end(), {all[i + 1], all[i + 2]});
  const ToolRun own = RunTarnfell(args);
  EXPECT_EQ(own.status, 0) << own.err;
}

// Each status a script meets, from a small level made for it.
TEST(ExitStatus, EachFailureHasItsOwnStatus) {
  AssetCopy assets;
  const std::string boats = R"({"enemyType": ["Boat", "Boat"], "spawnDelay": 1.0, "timeToNext": 1.0})";
  assets.Level(1, boats);
  // Aircraft that nobody shoots fly on for ever; those without a free path leave.
  std::string air = R"({"enemyType": [)";
  for (int i = 0; i < 20; ++i) air += std::string(i ? ", " : "") + "\"AirEnemyStrong\"";
  assets.Level(2, air + R"(], "spawnDelay": 0.2, "timeToNext": 1.0})");
  ScratchDir scratch;
  const auto Fresh = [&](const std::string& name, int level) {
    const fs::path data = scratch.path() / name;
    platform::SettingsStore(data / "settings.db").SetInt("", level);
    return data.string();
  };
  const std::string a = assets.path().string();
  const fs::path cut = scratch.path() / "cut.replay";
  const fs::path capTrace = scratch.path() / "cap.jsonl";

  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> says;  // on standard output and error
  } cases[] = {
      {"a win", {"--autopilot", "--data-dir", Fresh("win", 0)}, 0, {"result: You Win", "stored level: 1"}},
      // A lost level did what was asked: its reward and the same level are stored.
      {"a loss", {"--tune", "Player.life=1", "--tune", "GameManager.endCoin=100", "--data-dir", Fresh("loss", 0)}, 0,
       {"result: You Lose", "reward: 50 coins", "stored level: 0"}},
      {"frames asked for", {"--frames", "30", "--data-dir", Fresh("frames", 0)}, 0, {"result: still playing"}},
      {"a bad option", {"--frames", "-3", "--data-dir", Fresh("option", 0)}, 2, {}},
      {"the cap", {"--tune", "Missile.damage=0", "--data-dir", Fresh("cap", 1), "--trace", capTrace.string()}, 3,
       {"the level did not end within the cap", "result: still playing", " spawned, 0 killed"}},
      {"a write that fails", {"--autopilot", "--data-dir", Fresh("write", 0)}, 5, {"analytics not recorded", "analytics.jsonl"}},
      {"a cut recording", {"--replay", cut.string()}, 6, {"recording ends without its end line"}},
  };
  fs::create_directories(scratch.path() / "write" / "analytics.jsonl");  // not a file: every event fails
  const fs::path recording = scratch.path() / "whole.replay";
  ASSERT_EQ(RunTarnfell({"--headless", "--assets", a, "--frames", "90", "--data-dir", Fresh("rec", 0), "--record",
                         recording.string()})
                .status,
            0);
  std::vector<std::string> lines = ReadLines(recording);
  lines.pop_back();
  std::ofstream out(cut);
  for (const std::string& l : lines) out << l << "\n";
  out.close();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    if (args[0] != "--replay") args.insert(args.begin(), {"--headless", "--assets", a});
    const ToolRun r = RunTarnfell(args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    for (const std::string& part : c.says) EXPECT_TRUE(Contains(r.out + r.err, part)) << r.out << r.err;
  }
  // Five aircraft took the five flight paths; the rest left at once, and
  // none of them counts as a kill.
  std::set<int> spawned, left;
  int kills = 0;
  for (const std::string& line : ReadLines(capTrace)) {
    const Json j = Json::parse(line);
    if (j["event"] == "spawn") spawned.insert(j["id"].get<int>());
    if (j["event"] == "leave") {
      EXPECT_TRUE(spawned.count(j["id"].get<int>())) << line;
      EXPECT_TRUE(left.insert(j["id"].get<int>()).second) << line;
    }
    if (j["event"] == "death") {
      EXPECT_FALSE(left.count(j["id"].get<int>())) << "one that left never dies: " << line;
      kills += j["killed"].get<bool>();
    }
  }
  EXPECT_EQ(left.size() + 5, spawned.size());
  EXPECT_EQ(kills, 0);
  // The loss's half reward is stored, and the level kept.
  EXPECT_EQ(StoredInt(scratch.path() / "loss", "Coin"), 50);
  EXPECT_EQ(StoredInt(scratch.path() / "loss", ""), 0);
}

TEST(ExitStatus, TooFewFileDescriptorsEndTheRunWithOneClearLine) {
  ScratchDir data;
  const ToolRun r = RunTarnfellWithin({"--headless", "--frames", "10", "--data-dir", data.path().string()},
                                      {{RLIMIT_NOFILE, 12}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(Contains(r.err, "too many open files: raise `ulimit -n`")) << r.err;
  EXPECT_FALSE(Contains(r.err, "terminate")) << r.err;
}

// The run's own files on a full disk: each says which path failed and why, is
// cut back to its last whole line, and the run ends with status 5 after
// storing what it played.
TEST(FullDisk, EachFileTheRunWritesReportsItsFailedWrite) {
  for (const char* option : {"--record", "--trace", "--dump"}) {
    SCOPED_TRACE(option);
    SmallDisk disk(32 * 1024);
    ScratchDir data;
    // Level 10: long enough for every file to outgrow the disk.
    platform::SettingsStore(data.path() / "settings.db").SetInt("", 9);
    const fs::path file = disk.path() / "out.jsonl";
    const std::vector<std::string> args = {"--headless", "--autopilot", "--data-dir", data.path().string(), option,
                                           file.string()};
    const ToolRun r = disk.mounted() ? RunTarnfell(args) : RunTarnfellWithin(args, {{RLIMIT_FSIZE, disk.bytes()}});
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_TRUE(Contains(r.err, std::string(option) + " " + file.string() + ": write failed: ")) << r.err;
    EXPECT_TRUE(Contains(r.err, disk.mounted() ? "No space left on device" : "File too large")) << r.err;
    if (std::string(option) != "--dump") {
      EXPECT_TRUE(WholeLines(file)) << ReadText(file).substr(0, 200);
    }
    EXPECT_TRUE(Contains(r.out, "stored level: ")) << r.out;
  }
}

// The analytics file sits in the data folder beside the store, which needs its
// room, so its disk is full for that file alone.
TEST(FullDisk, TheAnalyticsFileKeepsWholeLinesAndTheRunSaysSo) {
  ScratchDir data;
  platform::SettingsStore(data.path() / "settings.db").SetInt("", 0);
  const fs::path file = data.path() / "analytics.jsonl";
  const std::string line = R"({"status":"started","type":"session"})";
  constexpr size_t kLimit = 256 * 1024;
  {
    std::ofstream out(file);
    for (size_t size = 0; size + 2 * (line.size() + 1) < kLimit; size += line.size() + 1) out << line << "\n";
    out << line.substr(0, 10);  // a line a crash cut short
  }
  const size_t before = ReadLines(file).size();
  const ToolRun r = RunTarnfellWithin({"--headless", "--autopilot", "--data-dir", data.path().string()},
                                      {{RLIMIT_FSIZE, kLimit}});
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_TRUE(Contains(r.err, "analytics not recorded: " + file.string() + ": write failed: File too large")) << r.err;
  EXPECT_TRUE(WholeLines(file));
  EXPECT_GE(ReadLines(file).size(), before - 1) << "only the cut line is gone";
  EXPECT_EQ(StoredInt(data.path(), ""), 1) << "the level's progress is stored all the same";
}

}  // namespace
}  // namespace tests
