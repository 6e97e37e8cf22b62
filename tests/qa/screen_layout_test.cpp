// Every screen as the player gets it, dumped at phone, tablet, desktop and
// ultra-wide sizes: whatever can be tapped lies inside the screen, nothing
// that can be tapped lies under something else that takes the touch, and the
// level markers of the map stay out from under the menu's panels
// (layout_faults.h).
//
// Each dump is also written to a folder (named in the output) for people
// to read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/flow/game_manager.h"
#include "game/identity/kelto_login_overlay.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/progression/menu_ui.h"
#include "game/qa/scene_dump.h"
#include "game/scenes/common/identity_object.h"
#include "game/scenes/scenes.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/settings/settings.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_tree.h"
#include "tests/common/scratch.h"
#include "tests/identity/inventory_fixture.h"
#include "tests/identity/quiet_identity.h"
#include "tests/progression/menu_fixture.h"
#include "tests/qa/layout_faults.h"

namespace {

namespace fs = std::filesystem;
using tests::CoversScreen;
using tests::FindPath;
using tests::LayoutFaults;
using tests::PathOf;
using tests::RectOf;
using platform::GameObject;
using platform::Rect;
using platform::Vec2;
using Json = nlohmann::ordered_json;

struct Size {
  int width, height;
};
// 4:3, 9:16, 16:9 and 21:9 from the field reports, and the tall 9:21.
constexpr Size kSizes[] = {{800, 600}, {540, 960}, {1280, 720}, {2560, 1080}, {480, 1120}};

std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
Vec2 ScreenOf(const Size& s) { return {static_cast<float>(s.width), static_cast<float>(s.height)}; }

// Opens a screen through a control: it must be what a touch at its centre
// meets, and then it is clicked.
void Tap(platform::Engine& engine, const std::string& name, const Size& size) {
  const Vec2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
  GameObject* o = FindPath(engine, name);
  ASSERT_NE(o, nullptr) << name;
  auto* control = o->GetComponent<platform::Selectable>();
  ASSERT_NE(control, nullptr) << name;
  platform::UiPlacement p;
  ASSERT_TRUE(platform::ResolvePlacement(*o, screen, p)) << name;
  const platform::UiHit hit = platform::HitTestUi(engine, p.rect.center(), screen);
  ASSERT_EQ(hit.control, control) << name << " cannot be tapped at its centre";
  if (auto* b = dynamic_cast<platform::Button*>(control)) b->onClick.Raise();
}

struct Screen {
  const char* name;
  const char* scene;
  int level;
  // Brings the screen up once the scene has run a few frames.
  std::function<void(platform::Engine&, const Size&)> open;
};

class ScreenLayout : public tests::MenuFixture {
 protected:
  // With adverts on, as shipped: the banner holds the bottom of the screen.
  ScreenLayout() : ads_(data.path() / "ads.json") {
    std::ofstream(ads_) << R"({"appKey": "layout-test-key"})";
    setenv("TARNFELL_ADS_CONFIG", ads_.c_str(), 1);
    tests::QuietIdentity();
    identity_test::ResetInventoryStatics();
  }
  ~ScreenLayout() override {
    engine.reset();
    unsetenv("TARNFELL_ADS_CONFIG");
    tests::QuietIdentity();
    identity_test::ResetInventoryStatics();
  }
  const fs::path ads_;

  // The scene at this size, with the screen brought up; its dump.
  Json Dump(const Screen& s, const Size& size) {
    engine.reset();
    tests::ResetGameStatics();
    Reset();
    tests::QuietIdentity();
    identity_test::ResetInventoryStatics();
    SetLevel(s.level);
    platform::Screen::SetSize(size.width, size.height);
    engine = std::make_unique<platform::Engine>();
    tarnfell::RegisterGameScenes(*engine);
    engine->LoadScene(s.scene);
    engine->RunFrames(5, 1.0f / 60.0f);
    if (s.open) s.open(*engine, size);
    // Panels pop and fade in over real time.
    engine->RunFrames(90, 1.0f / 60.0f);
    Json dump = tarnfell::qa::DumpScene(*engine, platform::Settings());
    static const fs::path folder = [] {
      const fs::path f = TF_LAYOUT_DUMP_DIR;
      fs::create_directories(f);
      std::cout << "screen dumps: " << f.string() << std::endl;
      return f;
    }();
    std::ofstream(folder / (std::string(s.name) + "_" + Name(size) + ".json")) << dump.dump(1);
    return dump;
  }
};

std::vector<Screen> Screens() {
  using platform::Engine;
  return {
      {"Menu", "Menu", 4, nullptr},
      {"GunScreen", "Menu", 4, [](Engine& e, const Size& s) { Tap(e, "Guns", s); }},
      {"Options", "Menu", 4, [](Engine& e, const Size& s) { Tap(e, "Options", s); }},
      {"LoginOverlay", "Menu", 4,
       [](Engine& e, const Size&) {
         // Up as at the first menu of a run.
         tarnfell::identity::KeltoLoginOverlay::isHidden = false;
         e.LoadScene("Menu");
       }},
      {"Inventory", "Menu", 4,
       [](Engine& e, const Size& s) {
         auto* c = tarnfell::identity::KeltoUIController::Instance();
         ASSERT_NE(c, nullptr);
         for (const char* element : {"Fire", "Water", "Air", "Earth", "Fire"})
           c->managerKelto->_userItems.push_back(identity_test::Item(element, {1, 0, 0, 1}, {0, 0, 1, 1}));
         tarnfell::identity::KeltoManager::OnItemListFetch.Raise();
         e.RunFrames(60, 1.0f / 60.0f);
         Tap(e, tarnfell::identity_names::kBagButton, s);
       }},
      {"PausePanel", "Main", 1, [](Engine& e, const Size& s) { Tap(e, "Pause", s); }},
      {"EndPanel", "Main", 1,
       [](Engine&, const Size&) {
         ASSERT_TRUE(tarnfell::GameManager::instance);
         tarnfell::GameManager::instance->WinGame();
       }},
      {"LoginCTA", "Menu", 2, nullptr},
      {"Demo", "kelto-demo", 1, nullptr},
      {"PauseThenOptions", "Main", 1,
       [](Engine& e, const Size& s) {
         Tap(e, "Pause", s);
         e.RunFrames(5, 1.0f / 60.0f);
         Tap(e, "UpgradePanel/Card/Options", s);
       }},
  };
}

const Screen& ScreenNamed(const std::string& name) {
  static const std::vector<Screen> screens = Screens();
  for (const Screen& s : screens)
    if (s.name == name) return s;
  ADD_FAILURE() << "no screen " << name;
  return screens.front();
}

bool Within(const platform::Transform& t, const platform::Transform& root) {
  for (const platform::Transform* p = &t; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.max().x - 0.5f && b.x < a.max().x - 0.5f && a.y < b.max().y - 0.5f && b.y < a.max().y - 0.5f;
}

TEST_F(ScreenLayout, EveryControlOfEveryScreenCanBeTappedAtEverySize) {
  for (const Screen& s : Screens()) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE(std::string(s.name) + " at " + Name(size));
      const Json dump = Dump(s, size);
      EXPECT_EQ(LayoutFaults(*engine, dump, ScreenOf(size)), std::vector<std::string>{});
    }
  }
}

// A modal is an opaque card over a dim: what lies under it, rows and prices
// of another modal included, neither shows through the card nor is drawn
// over it.
TEST_F(ScreenLayout, ModalCardsAreOpaqueOverADim) {
  const struct {
    const char* screen;
    const char* card;
  } modals[] = {
      {"GunScreen", "GunScreen/Card"},
      {"Options", "OptionsPanel/Card"},
      {"LoginOverlay", "KeltoLoginOverlay/Card"},
      {"LoginCTA", "KeltoLoginCTA/Content/Card"},
      {"Inventory", "InventoryPanel/Body"},
      {"PausePanel", "UpgradePanel/Card"},
      {"EndPanel", "EndPanel/Card"},
      {"PauseThenOptions", "OptionsPanel/Card"},
  };
  for (const auto& m : modals) {
    for (const Size& size : {Size{1280, 720}, Size{540, 960}}) {
      SCOPED_TRACE(std::string(m.screen) + " at " + Name(size));
      Dump(ScreenNamed(m.screen), size);
      const GameObject* card = FindPath(*engine, m.card);
      ASSERT_NE(card, nullptr);
      const Vec2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
      const std::vector<platform::UiItem> items = platform::CollectUi(*engine, screen).screen;
      size_t at = items.size();
      for (size_t i = 0; i < items.size() && at == items.size(); ++i)
        if (&items[i].graphic->gameObject() == card) at = i;
      ASSERT_LT(at, items.size()) << "the card is not drawn";
      const platform::UiItem& face = items[at];
      EXPECT_GE(face.groupAlpha * face.graphic->color.a, 0.999f) << "the card is see-through";
      // The dim: the last full-screen layer drawn before the card.
      const platform::UiItem* dim = nullptr;
      for (size_t i = 0; i < at; ++i) {
        const Rect& r = items[i].rect;
        if (CoversScreen(r, screen)) dim = &items[i];
      }
      ASSERT_NE(dim, nullptr) << "no dim behind the card";
      EXPECT_GE(dim->groupAlpha * dim->graphic->color.a, 0.4f) << PathOf(dim->graphic->gameObject());
      for (size_t i = at + 1; i < items.size(); ++i)
        if (!Within(items[i].graphic->transform(), card->transform()) && items[i].groupAlpha > 0 &&
            items[i].graphic->color.a > 0 && Overlap(items[i].rect, face.rect))
          ADD_FAILURE() << PathOf(items[i].graphic->gameObject()) << " is drawn over the card";
    }
  }
}

// The map at points of the campaign: the next level's marker wholly in the
// free part of the screen, and no marker under the menu's panels.
TEST_F(ScreenLayout, TheNextLevelsMarkerIsFreeAndNoMarkerIsUnderTheMenu) {
  for (const int level : {1, 4, 9, 17, 23}) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE("level number " + std::to_string(level) + " at " + Name(size));
      const Json dump = Dump({"Map", "Menu", level, nullptr}, size);
      EXPECT_EQ(LayoutFaults(*engine, dump, ScreenOf(size), "Map/Level " + std::to_string(level + 1) + "/Marker"),
                std::vector<std::string>{});
    }
  }
}

// What a QA script does with the map: it reads the markers' numbers and
// rectangles from the dump, and taps one through the input queue. The
// completed levels and the next one start "Main"; a later one does not.
TEST_F(ScreenLayout, AScriptReadsTheMapFromTheDumpAndTapsALevel) {
  const struct {
    const char* level;
    bool starts;
  } taps[] = {{"5", true}, {"4", true}, {"6", false}};
  for (const Size& size : {Size{540, 960}, Size{2560, 1080}}) {
    for (const auto& t : taps) {
      SCOPED_TRACE("level " + std::string(t.level) + " at " + Name(size));
      engine.reset();
      tests::ResetGameStatics();
      Reset();
      tests::QuietIdentity();
      SetLevel(4);
      platform::Screen::SetSize(size.width, size.height);
      engine = std::make_unique<platform::Engine>();
      platform::InputSystem input(*engine);
      platform::ScriptedInput finger;
      input.AddSource(&finger);
      platform::UiInput ui(*engine);
      tarnfell::RegisterGameScenes(*engine);
      engine->LoadScene("Menu");
      engine->RunFrames(5, 1.0f / 60.0f);

      // The marker whose number reads the level, as the dump tells it.
      const Json dump = tarnfell::qa::DumpScene(*engine, platform::Settings());
      std::map<std::string, Json> byPath;
      for (const Json& o : dump["objects"])
        if (o.contains("ui")) byPath[o["path"].get<std::string>()] = o["ui"];
      const Json* marker = nullptr;
      for (const auto& [path, u] : byPath) {
        if (!path.ends_with("/Marker/Number") || u.value("text", "") != t.level) continue;
        const auto it = byPath.find(path.substr(0, path.size() - std::string("/Number").size()));
        if (it != byPath.end()) marker = &it->second;
      }
      ASSERT_NE(marker, nullptr) << "no marker reads " << t.level;
      ASSERT_TRUE(marker->contains("rect")) << "marker " << t.level << " is not on the screen";
      EXPECT_EQ((*marker)["interactable"], t.starts);
      const Rect r = RectOf(*marker);
      finger.Tap(engine->frameCount() + 1, r.center());
      engine->RunFrames(5, 1.0f / 60.0f);
      EXPECT_EQ(engine->activeScene().name, t.starts ? "Main" : "Menu");
    }
  }
}

// The reading itself, on small scenes that show each fault.
TEST(LayoutFaultsTest, FindsControlsOffTheScreenAndUnderOthersButNotBehindAVeil) {
  using Build = std::function<void(platform::Engine&, GameObject& canvas)>;
  const auto node = [](GameObject& parent, const char* name, Vec2 size, Vec2 at, bool image = true) -> GameObject& {
    GameObject& o = parent.engine().CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.AddComponent<platform::RectTransform>().Place({0, 0}, size, at);
    if (image) o.AddComponent<platform::Image>();
    return o;
  };
  const auto button = [&](GameObject& parent, Vec2 at, bool interactable = true) {
    node(parent, "Button", {80, 40}, at).AddComponent<platform::Button>().interactable = interactable;
  };
  const struct {
    const char* name;
    Build build;
    const char* fault;  // how the first fault begins; nullptr for none
  } cases[] = {
      {"alone on the screen", [&](platform::Engine&, GameObject& c) { button(c, {100, 100}); }, nullptr},
      {"half off the right edge", [&](platform::Engine&, GameObject& c) { button(c, {400, 100}); },
       "Canvas/Button: reaches off the screen"},
      {"a panel drawn over it",
       [&](platform::Engine&, GameObject& c) {
         button(c, {100, 100});
         node(c, "Panel", {60, 60}, {130, 110});
       },
       "Canvas/Button: under Canvas/Panel"},
      {"a disabled button under a panel counts for nothing",
       [&](platform::Engine&, GameObject& c) {
         button(c, {100, 100}, false);
         node(c, "Panel", {60, 60}, {130, 110});
       },
       nullptr},
      {"behind a modal's veil and card",
       [&](platform::Engine&, GameObject& c) {
         button(c, {100, 100});
         GameObject& veil = node(c, "Veil", {400, 300}, {200, 150});
         node(veil, "Card", {200, 150}, {100, 75});
       },
       nullptr},
      {"a map marker under a screen panel",
       [&](platform::Engine& e, GameObject& c) {
         GameObject& cam = e.CreateObject("Camera");
         cam.SetTag("MainCamera");
         cam.AddComponent<platform::Camera>();
         GameObject& marker = e.CreateObject("Marker");
         marker.transform().SetPosition({0, 0, 10});
         marker.transform().SetLocalScale(platform::Vec3(0.01f));
         marker.AddComponent<platform::Canvas>().renderMode = platform::RenderMode::WorldSpace;
         marker.AddComponent<platform::RectTransform>().layout.sizeDelta = {100, 100};
         marker.AddComponent<platform::Image>();
         marker.AddComponent<platform::Button>().interactable = false;  // a later level: still counts
         node(c, "Panel", {400, 20}, {200, 150});
       },
       "Marker: under Canvas/Panel"},
  };
  const Vec2 screen(400, 300);
  platform::Screen::SetSize(400, 300);
  tests::ScratchDir dir;
  platform::SettingsStore store(dir.path() / "settings.db");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine;
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    c.build(engine, canvas);
    engine.RunFrames(1, 1.0f / 60.0f);
    const std::vector<std::string> faults = LayoutFaults(engine, tarnfell::qa::DumpScene(engine, store), screen);
    if (!c.fault) {
      EXPECT_EQ(faults, std::vector<std::string>{});
    } else {
      ASSERT_FALSE(faults.empty());
      EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
    }
  }
}

}  // namespace
