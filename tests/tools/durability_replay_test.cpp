// Recordings check themselves: a replay of an edited or cut recording says
// where it left the recorded game and exits 6; a header it cannot use is
// refused whole before the data folder's store is touched.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"
#include "tests/tools/run_tool.h"

namespace tests {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Every line gets a newline, the last one too, so a case that needs an unfinished last line must
// strip it afterwards. Whatever the file held before is replaced.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& l : lines) out << l << "\n";
}

// One level played by the autopilot and recorded, shared by the cases.
class EditedRecording : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Recording() goes through dir_, so the folder has to exist before the command line below is
    // built.
    dir_ = new ScratchDir;
    const ToolRun r = RunTarnfell({"--headless", "--autopilot", "--seed", "3", "--data-dir",
                                   (dir_->path() / "data").string(), "--record", Recording().string()});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static fs::path Recording() { return dir_->path() / "run.replay"; }
  static fs::path Path(const std::string& name) { return dir_->path() / name; }
  // Static because gtest makes a new fixture object for each test, while the recording is made
  // once. Tests only read Recording() and write their variants under other names through Path().
  static ScratchDir* dir_;
};
ScratchDir* EditedRecording::dir_ = nullptr;

TEST_F(EditedRecording, TheRecordingCarriesDigestsAndReplaysClean) {
  const std::vector<std::string> lines = ReadLines(Recording());
  // A short recording would let the loop below pass after meeting few digests or none.
  ASSERT_GT(lines.size(), 300u);
  // The header (index 0) and the end line carry no "frame", so the loop leaves out both.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const Json frame = Json::parse(lines[i]);
    const int n = frame["frame"].get<int>();
    // The equality checks both directions: frames 60 and 120 must carry a digest, frames 59 and 61
    // must not. Frame 0 also divides by 60, hence the n > 0.
    EXPECT_EQ(frame.contains("log"), n > 0 && n % 60 == 0) << lines[i];
  }
  const Json end = Json::parse(lines.back())["end"];
  // The changed end line in the next test uses a digest of this same length, so there only the
  // value is wrong.
  EXPECT_EQ(end["log"].get<std::string>().size(), 16u);
  const ToolRun r = RunTarnfell({"--replay", Recording().string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Contains(r.err, "diverged")) << r.err;

  // A recording made before the digests still replays, its end line checked.
  std::vector<std::string> old;
  for (const std::string& line : lines) {
    Json j = Json::parse(line);
    // Erasing an absent key does nothing, so the header and the frames without a digest pass
    // through. The nested erase needs its check: j["end"] on another line would insert a null, and
    // erasing from a null throws.
    j.erase("log");
    if (j.contains("end")) j["end"].erase("log");
    old.push_back(j.dump());
  }
  WriteLines(Path("old.replay"), old);
  const ToolRun fromOld = RunTarnfell({"--replay", Path("old.replay").string()});
  EXPECT_EQ(fromOld.status, 0) << fromOld.err;
  EXPECT_EQ(fromOld.out, r.out);
}

TEST_F(EditedRecording, AnEditedOrCutRecordingSaysWhereItLeftTheRecordedGame) {
  const std::vector<std::string> lines = ReadLines(Recording());
  using Edit = std::function<void(std::vector<std::string>&)>;
  // The line is parsed, changed and written back in place. The keys may come out in another order,
  // as nlohmann::json sorts them, but only what f changes differs in meaning.
  const auto EditJson = [](std::vector<std::string>& l, size_t i, const std::function<void(Json&)>& f) {
    Json j = Json::parse(l[i]);
    f(j);
    l[i] = j.dump();
  };
  const Edit deleteTouch = [](std::vector<std::string>& l) {
    // Takes the first line from index 120 on whose first touch has just begun, drops all of that
    // line's touches and stops. The end line is never considered.
    for (size_t i = 120; i + 1 < l.size(); ++i) {
      Json j = Json::parse(l[i]);
      if (!j.contains("touches") || j["touches"][0][1] != "began") continue;
      j.erase("touches");
      l[i] = j.dump();
      return;
    }
    // FAIL returns from this lambda only; the case then goes on with the unedited lines.
    FAIL() << "no touch to delete";
  };
  const struct {
    const char* what;
    Edit edit;
    const char* says;
  } cases[] = {
      {"a deleted touch", deleteTouch, "replay diverged at frame "},
      {"an edited seed", [&](auto& l) { EditJson(l, 0, [](Json& h) { h["seed"] = h["seed"].get<int>() + 1; }); },
       "replay diverged at frame "},
      {"an edited dt", [&](auto& l) { EditJson(l, 11, [](Json& f) { f["dt"] = 0.02; }); }, "replay diverged at frame "},
      {"a changed end line",
       [&](auto& l) { EditJson(l, l.size() - 1, [](Json& e) { e["end"]["log"] = "0123456789abcdef"; }); },
       "replay diverged at frame "},
      {"an end line with more frames",
       [&](auto& l) { EditJson(l, l.size() - 1, [](Json& e) { e["end"]["frames"] = e["end"]["frames"].get<int>() + 1; }); },
       "frames run, the end line says"},
      {"a recording cut at a line", [](auto& l) { l.pop_back(); }, "recording ends without its end line"},
      {"a recording cut inside a line",
       [](auto& l) {
         // The end line goes first, so the halving falls on the last frame's line: 40 characters
         // would become 20.
         l.pop_back();
         l.back().resize(l.back().size() / 2);
       },
       "recording ends without its end line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Edits work in place, so each case starts from a fresh copy and they cannot pile up.
    std::vector<std::string> edited = lines;
    c.edit(edited);
    const fs::path file = Path("edited.replay");
    WriteLines(file, edited);
    // The label doubles as the switch: reword it in the table and here together, or the half line
    // keeps its newline.
    if (std::string(c.what) == "a recording cut inside a line") {
      // No newline after the half line, as a killed writer leaves it.
      std::string text = ReadText(file);
      text.pop_back();
      std::ofstream(file, std::ios::trunc) << text;
    }
    const ToolRun r = RunTarnfell({"--replay", file.string()});
    EXPECT_EQ(r.status, 6) << r.err;
    // The expected text stops before the frame number, which depends on the recorded play.
    EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
  }
}

TEST(ReplayHeader, AHeaderThatCannotBeUsedIsRefusedWithTheStoreUntouched) {
  ScratchDir dir;
  const fs::path data = dir.path() / "data";
  {
    // The inner block closes the store before its bytes are read into `before`.
    platform::SettingsStore store(data / "settings.db");
    store.SetInt("", 5);
    store.SetInt("Coin", 777);
    store.SetInt("ARDamage", 3);
  }
  const std::string before = ReadText(data / "settings.db");
  ASSERT_FALSE(before.empty());
  // One frame and an end line that agrees with it, so that the header is the only thing left to
  // refuse.
  const std::string frame = R"({"frame": 0, "dt": 0.0166666675})";
  const std::string end = R"({"end": {"frames": 1, "t": 0.016667}})";
  // `more` lands after the "tune" list and must bring its own leading comma, as the "assets" case
  // does.
  const auto Header = [](const std::string& settings, const std::string& more = "") {
    return R"({"replay": 1, "seed": 1, "scene": "Main", "width": 960, "height": 540, "settings": )" + settings +
           R"(, "tune": [])" + more + "}";
  };
  const struct {
    std::string header;
    const char* says;
  } cases[] = {
      {Header(R"({"level": 1, "Coin": "abc"})"), "settings \"Coin\": must be a whole number"},
      {Header(R"({"level": -7})"), "settings \"level\": -7 is out of range"},
      {Header(R"({"Gun": 9})"), "settings \"Gun\": 9 is out of range [0, 2]"},
      {Header(R"({"Senci": "fast"})"), "settings \"Senci\": must be a number"},
      {Header(R"({"Gold": 5})"), "settings \"Gold\": not a settings key"},
      {Header(R"([1, 2])"), "\"settings\" must be an object"},
      {R"({"replay": 1, "seed": -1, "scene": "Main", "width": 960, "height": 540})", "\"seed\""},
      {R"({"replay": 1, "seed": 1, "scene": "Nowhere", "width": 960, "height": 540})", "no scene named \"Nowhere\""},
      {R"({"replay": 1, "seed": 1, "scene": "Main", "width": 0, "height": 540})", "a screen size"},
      {Header("{}", R"(, "assets": "/no/such/folder")"), "not a folder"},
      {R"({"replay": 1, "seed": 1, "scene": "Main", "width": 960, "height": 540, "tune": ["Player.life=-5"]})",
       "out of its range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    const fs::path file = dir.path() / "bad.replay";
    WriteLines(file, {c.header, frame, end});
    const ToolRun r = RunTarnfell({"--replay", file.string(), "--data-dir", data.string()});
    // Status 2 is a refusal before play; a replay that started and then diverged would give 6.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
    EXPECT_FALSE(Contains(r.out, "scene Main")) << r.out;
    // `before` is taken once, ahead of all the cases, so a change made by one of them also shows
    // in those after it.
    EXPECT_EQ(ReadText(data / "settings.db"), before) << "the store is left byte for byte";
  }
}

}  // namespace
}  // namespace tests
