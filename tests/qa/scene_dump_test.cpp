// The scene dump's shape: the run's header, every object (inactive ones
// too) with its path, components and position, and what a player sees of
// each UI object.

#include <gtest/gtest.h>

#include "game/qa/scene_dump.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/common/scratch.h"

namespace {

using platform::GameObject;
using Json = nlohmann::ordered_json;

// Places a UI object relative to the middle of its parent. A 100 x 50 child at offset 0 on a 960 x
// 540 canvas has its corner at 480 - 50 = 430 and 270 - 25 = 245, the rect expected of
// "Canvas/Play".
GameObject& Child(GameObject& parent, const char* name, platform::Vec2 size, platform::Vec2 offset) {
  GameObject& o = parent.engine().CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, size, offset);
  return o;
}

// Returns a pointer into `dump`, which must outlive it, or null if no object has that path. The
// const operator[] cannot add a missing key, so every entry needs a "path".
const Json* Object(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST(SceneDump, ListsEveryObjectAndWhatThePlayerSeesOfTheUi) {
  tests::ScratchDir dir;
  // The directory is declared before the store, so the store is destroyed first and its file is
  // not removed from under it.
  platform::SettingsStore store(dir.path() / "settings.db");
  store.SetInt("", 4);
  store.SetFloat("Senci", 0.8f);
  store.SetString("lastKeltoUserToken_KeltoDemo", "secret");

  platform::Screen::SetSize(960, 540);
  platform::Engine engine;
  engine.RegisterScene("Test", [](platform::Engine& e) {
    GameObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<platform::Camera>().fieldOfView = 48;
    GameObject& rig = e.CreateObject("Rig");
    rig.transform().SetPosition({1, 2, 3});
    GameObject& hidden = e.CreateObject("Hidden");
    hidden.transform().SetParent(&rig.transform(), false);
    hidden.SetActive(false);

    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    GameObject& label = Child(canvas, "Label", {200, 40}, {0, 100});
    label.AddComponent<platform::Text>().text = "Score 12";
    GameObject& button = Child(canvas, "Play", {100, 50}, {0, 0});
    button.AddComponent<platform::Image>().color = {0.25f, 0.5f, 1, 1};
    button.AddComponent<platform::Button>().interactable = false;
    GameObject& bar = Child(canvas, "Life", {300, 10}, {0, -100});
    auto& fill = bar.AddComponent<platform::Image>();
    // The "fill" entry depends on this type: the Play button's image leaves its type alone and
    // must have no such entry.
    fill.type = platform::Image::Type::Filled;
    fill.fillAmount = 0.25f;
    GameObject& slider = Child(canvas, "Sensitivity", {300, 20}, {0, -150});
    auto& s = slider.AddComponent<platform::Slider>();
    s.SetRange(0.5f, 3);
    // Halfway along the range from 0.5 to 3. The dump is expected to give 1.75 itself, not the
    // position 0.5 along the track.
    s.SetValue(1.75f);
    Child(canvas, "Haptics", {40, 40}, {200, 0}).AddComponent<platform::Toggle>().SetIsOn(false);
  });
  engine.LoadScene("Test");
  engine.RunFrames(3, 1.0f / 60.0f);

  const Json dump = tarnfell::qa::DumpScene(engine, store);
  EXPECT_EQ(dump["scene"], "Test");
  EXPECT_EQ(dump["frame"], 3);
  EXPECT_EQ(dump["time_scale"], 1.0);
  EXPECT_EQ(dump["camera"]["fov"], 48.0);
  // A list of pairs that each start with a string becomes a JSON object, and ordered_json compares
  // the order of keys too. 0.8f widened to double is about 0.80000001, so the dump must shorten it
  // to equal 0.8. The stored token must not appear, only its key with a placeholder.
  EXPECT_EQ(dump["settings"], (Json{{"level", 4}, {"Senci", 0.8}, {"lastKeltoUserToken_KeltoDemo", "<sealed>"}}));
  // Inactive objects count as well, so "Hidden" has to be among them.
  ASSERT_EQ(dump["objects"].size(), engine.AllObjects().size());
  for (const Json& o : dump["objects"]) {
    SCOPED_TRACE(o.dump());
    EXPECT_TRUE(o["path"].is_string());
    EXPECT_TRUE(o["active"].is_boolean());
    EXPECT_TRUE(o["components"].is_array());
    ASSERT_EQ(o["position"].size(), 3u);
  }

  const Json* rig = Object(dump, "Rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ((*rig)["position"], (Json{1.0, 2.0, 3.0}));
  // Having no UI component, the rig gets no "ui" key at all, rather than an empty one.
  EXPECT_FALSE(rig->contains("ui"));
  const Json* hidden = Object(dump, "Rig/Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((*hidden)["active"], false);
  // A braced list of plain strings is an array, even with one element. The object's transform is
  // not listed, though a RectTransform is, as "Canvas/Play" shows below.
  EXPECT_EQ((*Object(dump, "Main Camera"))["components"], (Json{"Camera"}));

  const Json* play = Object(dump, "Canvas/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ((*play)["components"], (Json{"RectTransform", "Image", "Button"}));
  // Centred, 100 x 50, on a 960 x 540 screen without scaling.
  EXPECT_EQ((*play)["ui"]["rect"], (Json{430.0, 245.0, 100.0, 50.0}));
  EXPECT_EQ((*play)["ui"]["interactable"], false);
  EXPECT_EQ((*play)["ui"]["color"], (Json{0.25, 0.5, 1.0, 1.0}));
  EXPECT_FALSE((*play)["ui"].contains("fill")) << "a simple image has no fill";
  EXPECT_EQ((*Object(dump, "Canvas/Label"))["ui"]["text"], "Score 12");
  EXPECT_EQ((*Object(dump, "Canvas/Life"))["ui"]["fill"], 0.25);
  EXPECT_EQ((*Object(dump, "Canvas/Sensitivity"))["ui"]["value"], 1.75);
  EXPECT_EQ((*Object(dump, "Canvas/Haptics"))["ui"]["on"], false);
}

TEST(SceneDump, NoCameraGivesANullFieldOfView) {
  tests::ScratchDir dir;
  platform::SettingsStore store(dir.path() / "settings.db");
  platform::Engine engine;
  engine.CreateObject("Lonely");
  const Json dump = tarnfell::qa::DumpScene(engine, store);
  // The key must still be there, holding null, so a reader can tell that there is no camera
  // without testing for a missing entry.
  EXPECT_TRUE(dump["camera"]["fov"].is_null());
  // No step has run, so the count is still 0; the test above reads 3 after three frames.
  EXPECT_EQ(dump["frame"], 0);
  // An empty store gives an empty object, not null.
  EXPECT_EQ(dump["settings"], Json::object());
  ASSERT_EQ(dump["objects"].size(), 1u);
}

}  // namespace
