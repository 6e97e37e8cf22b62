// The scene dump's shape: the run's header, every object (inactive ones
// too) with its path, components and position, and what a player sees of
// each UI object.

#include <gtest/gtest.h>

#include <cmath>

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

// Makes an object centred on its parent and moved by the offset. The RectTransform is added before
// the caller's own components, which is why it comes first in the component lists the test
// expects.
GameObject& Child(GameObject& parent, const char* name, platform::Vec2 size, platform::Vec2 offset) {
  GameObject& o = parent.engine().CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, size, offset);
  return o;
}

// Finds an object by its full path, such as "Rig/Hidden", and returns the first match or null. The
// pointer leads into the dump, so the dump must outlive it.
const Json* Object(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST(SceneDump, ListsEveryObjectAndWhatThePlayerSeesOfTheUi) {
  tests::ScratchDir dir;
  platform::SettingsStore store(dir.path() / "settings.db");
  store.SetInt("", 4);
  store.SetFloat("Senci", 0.8f);
  store.SetString("lastKeltoUserToken_KeltoDemo", "secret");

  platform::Screen::SetSize(960, 540);
  platform::Engine engine;
  // The objects are built when LoadScene runs this function, not here. Their values are picked to
  // be told apart in the dump: a disabled button, a filled image beside a simple one, a toggle
  // that is off.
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
    // These parts, like the 0.25 fill and the 1.75 slider value below, are exact in binary, so
    // they can be compared for equality after passing from float to double.
    button.AddComponent<platform::Image>().color = {0.25f, 0.5f, 1, 1};
    button.AddComponent<platform::Button>().interactable = false;
    GameObject& bar = Child(canvas, "Life", {300, 10}, {0, -100});
    auto& fill = bar.AddComponent<platform::Image>();
    fill.type = platform::Image::Type::Filled;
    fill.fillAmount = 0.25f;
    GameObject& slider = Child(canvas, "Sensitivity", {300, 20}, {0, -150});
    auto& s = slider.AddComponent<platform::Slider>();
    // The range comes first so that 1.75 already lies inside 0.5 to 3 when it is set.
    s.SetRange(0.5f, 3);
    s.SetValue(1.75f);
    Child(canvas, "Haptics", {40, 40}, {200, 0}).AddComponent<platform::Toggle>().SetIsOn(false);
  });
  engine.LoadScene("Test");
  // Three frames are run, and the dump must give 3 as its frame.
  engine.RunFrames(3, 1.0f / 60.0f);

  const Json dump = tarnfell::qa::DumpScene(engine, store);
  EXPECT_EQ(dump["scene"], "Test");
  EXPECT_EQ(dump["frame"], 3);
  EXPECT_EQ(dump["time_scale"], 1.0);
  EXPECT_EQ(dump["camera"]["fov"], 48.0);
  // The stored token must appear as "<sealed>" and not as its text, while the number is shown. The
  // float 0.8f widened to double is about 0.80000001, so this equality needs the dump to write the
  // short decimal 0.8.
  EXPECT_EQ(dump["settings"], (Json{{"level", 4}, {"Senci", 0.8}, {"lastKeltoUserToken_KeltoDemo", "<sealed>"}}));
  // Compared with the engine's own list, so an object left out or listed twice changes the count.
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
  // The rig has no UI components, and the key must be missing altogether, not null or empty.
  EXPECT_FALSE(rig->contains("ui"));
  const Json* hidden = Object(dump, "Rig/Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((*hidden)["active"], false);
  // The braces make an array of one string, which is the form of every component list.
  EXPECT_EQ((*Object(dump, "Main Camera"))["components"], (Json{"Camera"}));

  // The rectangle below is x, y, width, height: x is 960 / 2 - 100 / 2 = 430 and y is 540 / 2 - 50
  // / 2 = 245.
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

// World-space UI (a panel in the scene) has its ui too, with the rectangle
// the camera sees while any of it is on the screen.
TEST(SceneDump, WorldSpaceUiHasTheScreenRectangleTheCameraSees) {
  tests::ScratchDir dir;
  platform::SettingsStore store(dir.path() / "settings.db");
  platform::Screen::SetSize(960, 540);
  // A 1 x 1 panel (100 units at 0.01) 10 units in front of a camera with a
  // 60 degree view: 270 / (10 tan 30) pixels to the unit.
  const float perUnit = 270.0f / (10.0f * std::tan(glm::radians(30.0f)));
  // One unit is about 46.8 pixels here. The button's centre is 25 x 0.01 = 0.25 units right of the
  // panel's, about 11.7 pixels, so "ahead" expects x near 491.7. In the second case the panel's
  // centre lands on x = 960 and the button runs from there to about 983, so the expected rectangle
  // is not cut to the screen. In the third the button starts at 1080.
  const struct {
    const char* name;
    platform::Vec3 at;
    bool onScreen;
    platform::Vec2 centre;  // of the button, when on screen
  } cases[] = {
      {"ahead", {0, 0, 10}, true, {480 + 0.25f * perUnit, 270}},
      {"half off the right edge", {480 / perUnit, 0, 10}, true, {960 + 0.25f * perUnit, 270}},
      {"past the right edge", {600 / perUnit, 0, 10}, false, {}},
      {"behind the camera", {0, 0, -10}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so that the dump holds one camera and one panel.
    platform::Engine engine;
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<platform::Camera>().fieldOfView = 60;
    GameObject& panel = engine.CreateObject("Panel");
    panel.transform().SetPosition(c.at);
    panel.transform().SetLocalScale(platform::Vec3(0.01f));
    panel.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
    panel.AddComponent<platform::RectTransform>().layout.sizeDelta = {100, 100};
    // Set off the panel's centre, so a dump that gave the panel's rectangle for the button would
    // fail the centre check.
    GameObject& button = Child(panel, "Level", {50, 50}, {25, 0});
    button.AddComponent<platform::Image>().color = {1, 0.5f, 0, 1};
    button.AddComponent<platform::Button>();
    Child(button, "Number", {50, 50}, {0, 0}).AddComponent<platform::Text>().text = "7";
    engine.RunFrames(1, 1.0f / 60.0f);

    const Json dump = tarnfell::qa::DumpScene(engine, store);
    const Json& ui = (*Object(dump, "Panel/Level"))["ui"];
    EXPECT_EQ(ui["interactable"], true);
    EXPECT_EQ(ui["color"], (Json{1.0, 0.5, 0.0, 1.0}));
    EXPECT_EQ((*Object(dump, "Panel/Level/Number"))["ui"]["text"], "7");
    ASSERT_EQ(ui.contains("rect"), c.onScreen) << ui.dump();
    // The flag, colour and text were checked above for every case: a control out of view loses
    // only its rectangle.
    if (!c.onScreen) continue;
    const Json& r = ui["rect"];
    // The button is 50 x 0.01 = 0.5 units wide, about 23.4 pixels. The projection is float
    // arithmetic, so sizes and centres get a tolerance of 0.05 pixels.
    EXPECT_NEAR(r[2].get<double>(), 0.5 * perUnit, 0.05);
    EXPECT_NEAR(r[3].get<double>(), 0.5 * perUnit, 0.05);
    EXPECT_NEAR(r[0].get<double>() + r[2].get<double>() / 2, c.centre.x, 0.05);
    EXPECT_NEAR(r[1].get<double>() + r[3].get<double>() / 2, c.centre.y, 0.05);
  }
}

TEST(SceneDump, NoCameraGivesANullFieldOfView) {
  tests::ScratchDir dir;
  platform::SettingsStore store(dir.path() / "settings.db");
  // No frame is run and nothing is set in the store, hence frame 0 and an empty settings object.
  // The field of view must be present as null, so a reader finds the key either way.
  platform::Engine engine;
  engine.CreateObject("Lonely");
  const Json dump = tarnfell::qa::DumpScene(engine, store);
  EXPECT_TRUE(dump["camera"]["fov"].is_null());
  EXPECT_EQ(dump["frame"], 0);
  EXPECT_EQ(dump["settings"], Json::object());
  ASSERT_EQ(dump["objects"].size(), 1u);
}

}  // namespace
