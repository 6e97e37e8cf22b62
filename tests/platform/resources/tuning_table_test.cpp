// A component's field table: the file leaves out what equals the defaults, and
// loading fills them in with their ranges, so that reads, overrides and
// their checks see one value and one range for each field.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/log/log.h"
#include "platform/resources/tuning_table.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

using platform::SceneValueError;
using platform::SceneValues;
namespace Resources = platform::Resources;

// These tests tie a struct's fields to a named section of a scene through a tuning table, then
// check the way from JSON to struct. Loading, from a file or from JSON in memory, adds the table's
// defaults and ranges to the section; Apply then copies the section into a struct. Tables have to
// be registered before the load that should use them, which is why the fixture does it in SetUp.
// Overrides are checked against the filled-in section, so they can reach fields the file never
// mentions.
enum class Mood { Calm, Angry };

// The initializers are the defaults that the table writes into the data, so the expected texts
// below, such as "4" and "0.1", change with them.
struct GullFields {
  int count = 4;
  float speed = 0.1f;
  bool loud = false;
  platform::Vec3 perch{0, 2, 0};
  std::vector<platform::Color> wings{{1, 1, 1, 1}, {0, 0, 0, 0.5f}};
  Mood mood = Mood::Calm;

  // The table is a function-local static, built on the first call, so the returned reference stays
  // valid between tests.
  static const platform::TuningTable<GullFields>& Tuning() {
    using F = GullFields;
    // Each entry gives a name, how to reach the field and, for some, a range. A range on a vector
    // holds for each of its numbers.
    static const platform::TuningTable<F> table(
        "Gull", {{"count", &F::count, {{1, 10}}},
                 {"speed", &F::speed, {{0, 2.5}}},
                 {"loud", &F::loud},
                 {"perch", &F::perch, {{-5, 5}}},
                 {"wings", &F::wings},
                 {"mood", platform::TuneNamed<F>{[](const platform::SceneSection& s, std::string_view field, F& f) {
                                                   // Returning false leaves the mood untouched. Any
                                                   // name but "Angry" reads as Calm, without an error.
                                                   std::string name;
                                                   if (!s.Read(field, name)) return false;
                                                   f.mood = name == "Angry" ? Mood::Angry : Mood::Calm;
                                                   return true;
                                                 },
                                                 [](const F& f) {
                                                   // The other direction, needed so that the default
                                                   // mood can be written into a section that leaves it
                                                   // out.
                                                   return nlohmann::json(f.mood == Mood::Angry ? "Angry" : "Calm");
                                                 }}}});
    return table;
  }
};

class TuningTableTest : public ::testing::Test {
 protected:
  // The file leaves out count, loud and perch, to be filled from the table, and Crab has no table
  // at all.
  void SetUp() override {
    Resources::SetRoot(dir.path());
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / "Harbour.json")
        << R"({"Gull": {"speed": 1.5, "mood": "Angry", "wings": [[0.5, 0.5, 0.5]]}, "Crab": {"legs": 8, "ranges": {"legs": [0, 10]}}})";
    SceneValues::RegisterTable("Harbour", "Gull", GullFields::Tuning());
  }
  void TearDown() override {
    SceneValues::ClearOverrides();
    Resources::SetRoot({});
  }
  ScratchDir dir;
};

TEST_F(TuningTableTest, FileValuesOverTheDefaultsOfTheHeader) {
  const SceneValues values = SceneValues::Load("Harbour");
  GullFields gull;
  gull.count = 9;  // the file leaves it out: the table's default comes back
  SceneValues::Apply(values.Section("Gull"), gull);
  EXPECT_EQ(gull.count, 4);
  EXPECT_FLOAT_EQ(gull.speed, 1.5f);
  EXPECT_EQ(gull.mood, Mood::Angry);
  EXPECT_EQ(gull.perch, platform::Vec3(0, 2, 0));
  // A list of colours: three numbers are an opaque one.
  EXPECT_EQ(gull.wings, std::vector<platform::Color>{platform::Color(0.5f, 0.5f, 0.5f, 1)});
  // Defaults are listed as the data would write them: a float by its
  // shortest text and still a number with a point.
  const nlohmann::json& section = values.json()["Gull"];
  EXPECT_EQ(section["count"].dump(), "4");
  // Uses an empty section because the file sets a speed of its own. Widening 0.1f to a double and
  // printing that would give 0.10000000149011612, so the text shows that the float's shortest form
  // was used.
  EXPECT_EQ(SceneValues::FromJson("Harbour", {{"Gull", nlohmann::json::object()}}).json()["Gull"]["speed"].dump(),
            "0.1");
  EXPECT_EQ(section["perch"].dump(), "[0.0,2.0,0.0]");
  EXPECT_EQ(SceneValues::FromJson("Harbour", {{"Gull", nlohmann::json::object()}}).json()["Gull"]["wings"].dump(),
            "[[1.0,1.0,1.0,1.0],[0.0,0.0,0.0,0.5]]");
  // The file has no ranges for Gull; these come from the table, with the bounds as written there:
  // 0 stays whole.
  EXPECT_EQ(section["ranges"]["speed"].dump(), "[0,2.5]");
  // A section without a table is left as the file has it.
  EXPECT_EQ(values.json()["Crab"].size(), 2u);
}

TEST_F(TuningTableTest, OverridesReachFieldsTheFileLeavesOutAndKeepToTheTablesRanges) {
  // Neither field is in the file, so both are accepted only because the table makes them known.
  // Each 1 of the perch is checked against [-5, 5].
  SceneValues::SetOverrides({{"Gull", "count", "7"}, {"Gull", "perch", "1,1,1"}});
  const SceneValues values = SceneValues::Load("Harbour");
  GullFields gull;
  SceneValues::Apply(values.Section("Gull"), gull);
  EXPECT_EQ(gull.count, 7);
  EXPECT_EQ(gull.perch, platform::Vec3(1, 1, 1));
  EXPECT_TRUE(values.Section("Gull").Overridden("count"));

  // The last case shows that a list of colours cannot be overridden: wings is in the table, yet it
  // is refused as unknown and missing from the known fields.
  const struct {
    platform::SceneOverride o;
    const char* says;
  } refused[] = {
      {{"Gull", "count", "11"}, "value 11 for Gull.count is out of its range [1, 10]"},
      {{"Gull", "speed", "3"}, "out of its range [0, 2.5]"},
      {{"Gull", "count", "2.5"}, "expected a whole number"},
      {{"Gull", "speed", "x"}, "expected a number"},
      {{"Gull", "wings", "2"}, "unknown field \"wings\" of Gull; known fields: count, loud, mood, perch, speed"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.says);
    try {
      SceneValues::SetOverrides({c.o});
      ADD_FAILURE() << "accepted";
    } catch (const SceneValueError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A colour written as three numbers is listed and tuned as three; the file
// may still give it an alpha.
struct LampFields {
  // Three arguments leave the alpha at 1.
  platform::Color lamp{1, 0.5f, 0.25f};

  static const platform::TuningTable<LampFields>& Tuning() {
    // TuneOpaque takes the member as a template argument and writes the colour without its alpha,
    // which fixes the count of numbers an override must give.
    static const platform::TuningTable<LampFields> table(
        "Lamp", {{"lamp", platform::TuneOpaque<LampFields, &LampFields::lamp>(), {{0, 1}}}});
    return table;
  }
};

TEST_F(TuningTableTest, AnOpaqueColourIsListedAndTunedAsThreeNumbers) {
  SceneValues::RegisterTable("Harbour", "Lamp", LampFields::Tuning());
  EXPECT_EQ(SceneValues::FromJson("Harbour", {{"Lamp", nlohmann::json::object()}}).json()["Lamp"]["lamp"].dump(),
            "[1.0,0.5,0.25]");
  LampFields read;
  // All four numbers come from the data, so the alpha of 0.4 is read and not forced to 1.
  SceneValues::Apply(SceneValues::FromJson("Harbour", {{"Lamp", {{"lamp", {0.1, 0.2, 0.3, 0.4}}}}}).Section("Lamp"), read);
  EXPECT_EQ(read.lamp, platform::Color(0.1f, 0.2f, 0.3f, 0.4f));

  // Replaces the fixture's file, which has no Lamp. This must come before SetOverrides, which
  // looks for the section in the scene files.
  std::ofstream(dir.path() / "scenes" / "Harbour.json") << R"({"Lamp": {}})";
  SceneValues::SetOverrides({{"Lamp", "lamp", "0,0,1"}});
  LampFields tuned;
  SceneValues::Apply(SceneValues::Load("Harbour").Section("Lamp"), tuned);
  EXPECT_EQ(tuned.lamp, platform::Color(0, 0, 1, 1));
  try {
    // Four numbers are refused here although the data may hold four: an override follows the form
    // in which the default is listed.
    SceneValues::SetOverrides({{"Lamp", "lamp", "0,0,1,1"}});
    ADD_FAILURE() << "accepted";
  } catch (const SceneValueError& e) {
    EXPECT_NE(std::string(e.what()).find("expected 3 comma-separated numbers"), std::string::npos) << e.what();
  }
}

TEST_F(TuningTableTest, AStarredNameCoversEverySectionThatStartsWithIt) {
  // The star stands for any ending, so "Buoy1" and "Buoy2" match while "Bu", shorter than the
  // prefix, does not.
  SceneValues::RegisterTable("Harbour", "Buoy*", GullFields::Tuning());
  const SceneValues values =
      SceneValues::FromJson("Harbour", {{"Buoy1", {{"count", 2}}}, {"Buoy2", nlohmann::json::object()}, {"Bu", nlohmann::json::object()}});
  for (const char* name : {"Buoy1", "Buoy2"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(values.json()[name].contains("speed"));
    EXPECT_EQ(SceneValues::Tables("Harbour", name).size(), 1u);
  }
  // The section's own 2 wins over the default of 4, just as under an exact name.
  EXPECT_EQ(values.json()["Buoy1"]["count"], 2);
  // Without a matching table nothing is added, not even ranges.
  EXPECT_TRUE(values.json()["Bu"].empty());
  EXPECT_TRUE(SceneValues::Tables("Harbour", "Bu").empty());
}

TEST_F(TuningTableTest, AWrongKindInTheFileIsLoggedAndKeepsTheField) {
  platform::CapturingLog log;
  // The wrong kind does not stop the load. It shows when Apply reads the field: count keeps the 4
  // it had in the struct, the error is logged, and loud is still read.
  const SceneValues values = SceneValues::FromJson("Harbour", {{"Gull", {{"count", "many"}, {"loud", true}}}});
  GullFields gull;
  SceneValues::Apply(values.Section("Gull"), gull);
  EXPECT_EQ(gull.count, 4);
  EXPECT_TRUE(gull.loud);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Harbour.Gull.count"));
}

}  // namespace
}  // namespace tests
