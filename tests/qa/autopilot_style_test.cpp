// The autopilot's data: the shipped file reads, and a bad value is refused
// with an error naming the file and the field.

#include <gtest/gtest.h>

#include "game/qa/autopilot_style.h"
#include "platform/resources/resources.h"

namespace {

using tarnfell::qa::AutopilotStyle;

TEST(AutopilotStyle, TheShippedDataReads) {
  const AutopilotStyle s = AutopilotStyle::Load();
  EXPECT_GT(s.lookInterval, 0);
  // This bound is tighter than the loader's own: FromJson accepts up to 0.5 s, but the shipped
  // value must give at least ten looks a second.
  EXPECT_LE(s.lookInterval, 0.1f) << "a person takes the screen in several times a second";
  EXPECT_GT(s.aimGain, 0);
  EXPECT_GT(s.noticeFrames, 0);
}

TEST(AutopilotStyle, ABadValueIsRefusedWithItsName) {
  const nlohmann::json good = platform::Resources::LoadJson("qa/Autopilot");
  // Every case below changes one field of this document. If the shipped file were refused as it
  // stands, each case would fail for the wrong reason, so the test stops here.
  ASSERT_NO_THROW(AutopilotStyle::FromJson(good));
  const struct {
    const char* field;
    nlohmann::json value;  // null: the field left out
    const char* error;
  } cases[] = {
      {"lookInterval", -0.01, "lookInterval: -0.01 is out of range [0, 0.5]"},
      {"lookInterval", 2, "lookInterval: 2 is out of range [0, 0.5]"},
      {"lookInterval", "fast", "lookInterval: expected a number, got \"fast\""},
      {"lookInterval", nullptr, "lookInterval: missing"},
      {"followMotion", 1.5, "followMotion: 1.5 is out of range [0, 1]"},
      {"noticeFrames", 1.5, "noticeFrames: expected a whole number, got 1.5"},
      {"aimGain", 0, "aimGain: 0 is out of range [0.01, 1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // A fresh copy for each case keeps one bad value from carrying into the next; the exact
    // message compared below depends on there being a single fault.
    nlohmann::json j = good;
    // Erasing the field tests its absence; storing the null would leave the key present.
    if (c.value.is_null()) j.erase(c.field);
    else j[c.field] = c.value;
    try {
      AutopilotStyle::FromJson(j);
      ADD_FAILURE() << "accepted";
    } catch (const platform::ResourceError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("resource \"qa/Autopilot\": ") + c.error);
      EXPECT_EQ(e.kind(), platform::ResourceError::Kind::WrongShape);
    }
  }
  EXPECT_THROW(AutopilotStyle::FromJson(nlohmann::json::array()), platform::ResourceError);
}

}  // namespace
