// Scene values: typed reads that name what is missing, and overrides that
// are checked against the data files before they replace a value.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/resources/resources.h"
#include "platform/resources/scene_values.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

using platform::CapturingLog;
using platform::LogLevel;
using platform::SceneOverride;
using platform::SceneValueError;
using platform::SceneValues;
namespace Resources = platform::Resources;

// The tests write small scene files into a scratch directory, make it the resource root, and check
// what comes back through SceneValues: typed reads, error texts, overrides and listings. The root
// and the overrides are static state shared by all of them, so the fixture sets the root before
// each test and resets both afterwards. Order matters within a test too: SetOverrides checks its
// input against the scene files, so these must be on disk first, and values are loaded again after
// overrides change.
class SceneValuesTest : public ::testing::Test {
 protected:
  // Main mixes the shapes the tests need: "sky" is a bare array and so no section, AimZoom has no
  // ranges and holds an object, and Boat's "*" range covers the fields without one of their own.
  void SetUp() override {
    Resources::SetRoot(dir.path());
    Write("scenes/Main.json", R"({
      "sky": [0.1, 0.2, 0.3],
      "Player": {"life": 100, "timeToHeal": 2.5, "invincible": false, "name": "gunner",
                 "ranges": {"life": [1, 1000], "timeToHeal": [0, 60]}},
      "AimZoom": {"xClamp": [-30, 30], "path": {"points": [[0, 0, 0]]}},
      "Boat": {"health": 100, "tint": [1, 0.5, 0.25], "ranges": {"health": [1, 1000], "*": [0, 1]}}
    })");
    // A second scene lets the tests show that overrides are matched against every scene file,
    // since SensiSlider is not in Main.
    Write("scenes/Menu.json", R"({"SensiSlider": {"minValue": 0.1, "ranges": {"minValue": [0.01, 10]}}})");
  }
  void TearDown() override {
    SceneValues::ClearOverrides();
    Resources::SetRoot({});
  }
  // The parent folders are made first because ofstream does not create them. The stream is a
  // temporary, closed at the end of its statement, so a Load on the next line sees the whole text.
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir.path() / rel).parent_path());
    std::ofstream(dir.path() / rel) << text;
  }
  // Keeps the order of the texts, which decides between two overrides of one field. A malformed
  // text throws SceneValueError here, before SetOverrides is reached.
  static std::vector<SceneOverride> Parse(std::initializer_list<const char*> texts) {
    std::vector<SceneOverride> out;
    for (const char* t : texts) out.push_back(platform::ParseSceneOverride(t));
    return out;
  }
  ScratchDir dir;
};

TEST_F(SceneValuesTest, ReadsTypedValuesAndNamesWhatIsWrong) {
  // Installed before Load, so the later check for zero errors covers loading as well as the reads.
  CapturingLog log;
  const SceneValues values = SceneValues::Load("Main");
  const auto player = values.Section("Player");
  // Each starting value differs from the file's, so a Read that returned true without writing
  // would be caught.
  int life = 0;
  float heal = 0;
  bool invincible = true;
  std::string name;
  EXPECT_TRUE(player.Read("life", life));
  EXPECT_TRUE(player.Read("timeToHeal", heal));
  EXPECT_TRUE(player.Read("invincible", invincible));
  EXPECT_TRUE(player.Read("name", name));
  EXPECT_EQ(life, 100);
  EXPECT_FLOAT_EQ(heal, 2.5f);
  EXPECT_FALSE(invincible);
  EXPECT_EQ(name, "gunner");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  // A float where a whole number belongs is refused, and so is a missing field.
  int wrong = 7;
  // A failed Read leaves its target as it was, here 7, rather than cutting 2.5 down to 2, and logs
  // the scene, section and field.
  EXPECT_FALSE(player.Read("timeToHeal", wrong));
  EXPECT_EQ(wrong, 7);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Main.Player.timeToHeal"));
  // Get returns the fallback for a missing field but still logs an error, so a default does not
  // hide a gap in the data.
  EXPECT_EQ(player.Get("maxCombo", 5), 5);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Main.Player.maxCombo missing"));

  platform::Vec2 clamp{};
  EXPECT_TRUE(values.Section("AimZoom").Read("xClamp", clamp));
  EXPECT_EQ(clamp, platform::Vec2(-30, 30));
  platform::Color tint;
  EXPECT_TRUE(values.Section("Boat").Read("tint", tint));
  // The file gives three numbers; the alpha is filled in as 1.
  EXPECT_EQ(tint, platform::Color(1, 0.5f, 0.25f, 1));
  EXPECT_FALSE(values.HasSection("sky"));
  // Asking for an absent section still gives one that can be queried; it holds nothing, and the
  // error names it.
  EXPECT_FALSE(values.Section("Vehicle").Has("movePos"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Main.Vehicle"));
}

TEST_F(SceneValuesTest, MissingOrMalformedFileGivesNoSectionsAndSaysWhy) {
  // Cut off after the colon, so the parse fails. The result is the same as for a file that does
  // not exist: no sections and a logged error, with no exception.
  Write("scenes/Broken.json", R"({"Player": )");
  CapturingLog log;
  EXPECT_TRUE(SceneValues::Load("Broken").SectionNames().empty());
  EXPECT_TRUE(SceneValues::Load("Nowhere").SectionNames().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Nowhere"));
}

TEST_F(SceneValuesTest, OverridesReplaceValuesOfTheirKind) {
  // One set may span scenes. "Player.name" has no range and is accepted, as is the bool: only
  // numbers need one. The comma in "a, b" does not split it, because the field holds a string,
  // while the tint's commas separate its entries.
  SceneValues::SetOverrides(
      Parse({"Player.life=50", "Player.timeToHeal=4", "Player.invincible=true", "Player.name=a, b",
             "Boat.tint=0.5,0.5,1", "SensiSlider.minValue=0.25", "Player.life=60"}));
  const SceneValues main = SceneValues::Load("Main");
  const auto player = main.Section("Player");
  EXPECT_EQ(player.Get("life", 0), 60);  // the later of two overrides wins
  EXPECT_FLOAT_EQ(player.Get("timeToHeal", 0.0f), 4.0f);
  EXPECT_TRUE(player.Get("invincible", false));
  EXPECT_EQ(player.Get<std::string>("name", ""), "a, b");
  EXPECT_EQ(main.Section("Boat").Get("tint", platform::Color()), platform::Color(0.5f, 0.5f, 1));
  EXPECT_TRUE(player.Overridden("life"));
  // Overridden answers for the single field: the tint of the same section was replaced, the health
  // was not.
  EXPECT_FALSE(main.Section("Boat").Overridden("health"));
  EXPECT_FLOAT_EQ(SceneValues::Load("Menu").Section("SensiSlider").Get("minValue", 0.0f), 0.25f);

  SceneValues::ClearOverrides();
  EXPECT_EQ(SceneValues::Load("Main").Section("Player").Get("life", 0), 100);
}

TEST_F(SceneValuesTest, BadOverridesAreRefusedWithWhatIsKnown) {
  // Each message is a fragment looked for within the full error text. The number checks go by the
  // field's kind: 1e2 equals 100 but is not written as a whole number, 99999999999 is beyond the
  // int limit of 2147483647, and 1e39 is beyond the largest float, about 3.4e38.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Plaer.life=5", "known names: AimZoom, Boat, Player, SensiSlider"},
      {"Player.lfe=5", "known fields: invincible, life, name, timeToHeal"},
      {"Player.life=5.5", "expected a whole number"},
      {"Player.life=many", "expected a whole number"},
      {"Player.timeToHeal=fast", "expected a number"},
      {"Player.invincible=yes", "expected true or false"},
      {"Boat.tint=1,1", "expected 3 comma-separated numbers"},
      {"Boat.health=1e2", "expected a whole number"},
      {"Boat.tint=1,1,1,1", "expected 3 comma-separated numbers"},
      {"AimZoom.path=1", "known fields: xClamp"},  // objects are not tunable
      // What the game reads: a 32-bit int, a float, inside the field's range.
      {"Player.life=99999999999", "expected a whole number (32-bit)"},
      {"Player.timeToHeal=1e39", "expected a number (32-bit float)"},
      {"Player.life=0", "value 0 for Player.life is out of its range [1, 1000]"},
      {"Player.life=1001", "out of its range [1, 1000]"},
      {"Boat.tint=0.5,2,0", "value 2.0 for Boat.tint is out of its range [0, 1]"},  // each entry, by "*"
      {"AimZoom.xClamp=1,2", "AimZoom.xClamp has no range in scenes/Main"},
  };
  // A good override is put in force first, so the check after the loop can tell "left alone" (70)
  // from "cleared" (the file's 100).
  SceneValues::SetOverrides(Parse({"Player.life=70"}));
  for (const auto& c : cases) {
    try {
      // Parsing is inside the try as well, so an error from either step counts as a refusal.
      // ADD_FAILURE does not stop the loop, and the remaining cases still run.
      SceneValues::SetOverrides(Parse({c.text}));
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const SceneValueError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
    }
  }
  // A refused set leaves the overrides in force alone.
  EXPECT_EQ(SceneValues::Load("Main").Section("Player").Get("life", 0), 70);

  // In turn: no equals sign, no dot, an empty section name, an empty field name.
  for (const char* malformed : {"Player.life", "life=5", ".life=5", "Player.=5"})
    EXPECT_THROW(platform::ParseSceneOverride(malformed), SceneValueError) << malformed;
}

TEST_F(SceneValuesTest, TunablesListLeafValuesOnly) {
  const auto tunables = SceneValues::Load("Main").Tunables();
  std::vector<std::string> names;
  for (const auto& [name, value] : tunables) names.push_back(name);
  // Sorted by section and then field. The "sky" array, the path object and the "ranges" entries
  // are left out. AimZoom.xClamp is listed although it has no range, so being listed does not mean
  // that an override will be accepted.
  EXPECT_EQ(names, (std::vector<std::string>{"AimZoom.xClamp", "Boat.health", "Boat.tint", "Player.invincible",
                                             "Player.life", "Player.name", "Player.timeToHeal"}));
  EXPECT_EQ(SceneValues::KnownScenes(), (std::vector<std::string>{"Main", "Menu"}));
}

}  // namespace
}  // namespace tests
