// Screen layouts as data: a file's boxes, colours and numbers as the recipes
// read them, and bad files refused naming the file and the entry.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <string>

#include "game/scenes/common/ui_layout.h"
#include "platform/resources/resources.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

using nlohmann::json;
using platform::Vec2;
using tarnfell::LayoutError;
using tarnfell::UiLayout;

// Each box leaves some fields out, so the checks cover the defaults as much as the values the file
// gives.
TEST(UiLayoutTest, ReadsBoxesColoursAndNumbers) {
  const UiLayout layout = UiLayout::FromJson("card", json::parse(R"({
    "colors": {"ink": [1, 0.5, 0.25], "veil": [0, 0, 0, 0.5]},
    "boxes": {"Card": {"anchor": [0.5, 1], "size": [880, 900], "offset": [0, -30]},
              "Band": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 12]},
              "Label": {"fill": 8}},
    "numbers": {"titleSize": 110, "speed": 2.5}})"));
  const platform::RectLayout card = layout.Box("Card");
  // The single "anchor" pair lands in both anchorMin and anchorMax, which pins the box to one
  // point of its parent.
  EXPECT_EQ(card.anchorMin, Vec2(0.5f, 1));
  EXPECT_EQ(card.anchorMax, Vec2(0.5f, 1));
  EXPECT_EQ(card.pivot, Vec2(0.5f, 0.5f)) << "an unnamed pivot is the centre";
  EXPECT_EQ(card.sizeDelta, Vec2(880, 900));
  EXPECT_EQ(card.anchoredPosition, Vec2(0, -30));
  const platform::RectLayout band = layout.Box("Band");
  EXPECT_EQ(band.anchorMin, Vec2(0, 1));
  EXPECT_EQ(band.anchorMax, Vec2(1, 1));
  EXPECT_EQ(band.pivot, Vec2(0.5f, 1));
  // Band names no offset, and a missing offset reads as zero.
  EXPECT_EQ(band.anchoredPosition, Vec2(0, 0));
  const platform::RectLayout label = layout.Box("Label");
  EXPECT_EQ(label.anchorMin, Vec2(0, 0));
  EXPECT_EQ(label.anchorMax, Vec2(1, 1));
  // "fill" stretches the anchors over the whole parent, and the inset comes off both sides: 8 left
  // and 8 right make a sizeDelta of -16, so a parent 100 wide would give a label 84 wide.
  EXPECT_EQ(label.sizeDelta, Vec2(-16, -16));
  // Three numbers give an opaque colour, with alpha 1; "veil" below gives its own alpha as a
  // fourth.
  EXPECT_EQ(layout.Color("ink"), platform::Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(layout.Color("veil"), platform::Color(0, 0, 0, 0.5f));
  EXPECT_EQ(layout.Whole("titleSize"), 110);
  EXPECT_FLOAT_EQ(layout.Number("speed"), 2.5f);
}

// The bad files are all valid JSON, so the refusal has to come from the layout reader and not from
// the parser. Each row pairs a file with a piece of the message it must cause.
TEST(UiLayoutTest, BadFilesAndUnknownNamesNameTheFileAndTheEntry) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"([1, 2])", "not a JSON object"},
      {R"({"box": {}})", "unknown part \"box\""},
      {R"({"boxes": {"Card": {"anchor": [0.5]}}})", "box \"Card\".anchor is not 2 numbers"},
      {R"({"boxes": {"Card": {"size": [1, 2], "pading": 3}}})", "box \"Card\" has an unknown field \"pading\""},
      {R"({"boxes": {"Card": {"fill": 4, "size": [1, 2]}}})", "box \"Card\" has \"fill\" and other fields"},
      {R"({"boxes": {"Card": {"anchor": [0, 0], "anchorMin": [0, 0]}}})", "has \"anchor\" and"},
      {R"({"colors": {"ink": [1, 1]}})", "colour \"ink\" is not 3 or 4 numbers"},
      {R"({"colors": {"ink": [1, "a", 1]}})", "colour \"ink\" is not 3 or 4 numbers"},
      {R"({"numbers": {"size": "big"}})", "number \"size\" is not a number"},
  };
  for (const auto& c : cases) {
    try {
      UiLayout::FromJson("card", json::parse(c.text));
      // Reached only if nothing was thrown. It marks the test failed without leaving the loop, so
      // the remaining rows still run.
      ADD_FAILURE() << c.text << " was read";
    } catch (const LayoutError& e) {
      // The name passed to FromJson comes back as "layouts/card", although this text was never
      // read from a file.
      EXPECT_NE(std::string(e.what()).find("layouts/card"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }

  // This file is good, so the errors below come from asking. "half" exists as 0.5, which only
  // Whole has to refuse.
  const UiLayout layout = UiLayout::FromJson("card", json::parse(R"({"numbers": {"half": 0.5}})"));
  // Every lambda has its own type; std::function gives them a common one so that they fit in one
  // list.
  for (const auto& [ask, says] : std::initializer_list<std::pair<std::function<void()>, const char*>>{
           {[&] { layout.Box("Card"); }, "no box \"Card\""},
           {[&] { layout.Color("ink"); }, "no colour \"ink\""},
           {[&] { layout.Number("size"); }, "no number \"size\""},
           {[&] { layout.Whole("half"); }, "number \"half\" is not a whole number"},
       }) {
    try {
      ask();
      ADD_FAILURE() << says << ": nothing thrown";
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
    }
  }
}

TEST(UiLayoutTest, AMissingFileIsRefusedWithItsName) {
  ScratchDir dir;
  // Lookups now go to the scratch directory, so the result does not depend on the game's own
  // layouts.
  platform::Resources::SetRoot(dir.path());
  try {
    UiLayout::Load("nowhere");
    ADD_FAILURE() << "a missing file was read";
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("layouts/nowhere"), std::string::npos) << e.what();
  }
  // The root is shared by the whole process, so it is put back before the scratch directory goes
  // out of scope.
  platform::Resources::SetRoot({});
}

}  // namespace
}  // namespace tests
