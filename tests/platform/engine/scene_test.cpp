// Scenes: builders, loads that replace the loaded scenes and keep survivors,
// asynchronous loads polled by a routine, and the scene-loaded notification.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/engine/probe.h"

namespace tests {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::LoadSceneMode;
using platform::Routine;
using platform::Scene;

// Loads small registered scenes and compares the order of lifecycle events that their probes write
// to a shared trace. Between frames a load takes effect within the call; during a frame it waits
// for the scene point near the frame's end, and the new objects start in the next frame. Menu
// builds one object and Main two, which is where the object counts in the tests come from. The
// trace is declared before the engine because teardown still writes to it. A reduced loading
// manager covers asynchronous loads and a component that must exist only once.
void RegisterScenes(Engine& engine, Trace& trace) {
  engine.RegisterScene("Menu", [&trace](Engine& e) { MakeProbe(e, trace, "menu"); });
  engine.RegisterScene("Main", [&trace](Engine& e) {
    MakeProbe(e, trace, "main");
    MakeProbe(e, trace, "spawner");
  });
}

TEST(Scenes, ASingleLoadReplacesTheLoadedScenes) {
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  engine.LoadScene("Menu");
  EXPECT_EQ(engine.activeScene().name, "Menu");
  engine.Step(kFrame);
  // Drops the events of Menu's load and first frame, so the comparison below holds only what the
  // second load causes.
  trace.Clear();
  engine.LoadScene("Main");
  // The old scene is fully torn down before the builder of the new one runs. No Start appears,
  // since that needs a frame.
  EXPECT_EQ(trace.str(),
            "menu.OnDisable menu.OnDestroy main.Awake main.OnEnable spawner.Awake spawner.OnEnable");
  EXPECT_EQ(engine.activeScene().name, "Main");
  EXPECT_EQ(engine.loadedScenes().size(), 1u);
  EXPECT_EQ(engine.objectCount(), 2u);
  EXPECT_EQ(engine.Find("menu"), nullptr);
  EXPECT_NE(engine.Find("spawner"), nullptr);
  EXPECT_EQ(engine.Find("spawner")->scene(), engine.activeScene().id);
}

// An additive load leaves the active scene as it was, and the objects add up: one from Menu and
// two from Main.
TEST(Scenes, AnAdditiveLoadKeepsWhatIsThere) {
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  engine.LoadScene("Menu");
  engine.LoadScene("Main", LoadSceneMode::Additive);
  EXPECT_EQ(engine.loadedScenes().size(), 2u);
  EXPECT_EQ(engine.activeScene().name, "Menu");
  EXPECT_EQ(engine.objectCount(), 3u);
}

TEST(Scenes, SurvivorsKeepWorkingAcrossLoads) {
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  engine.LoadScene("Menu");
  Probe& keeper = MakeProbe(engine, trace, "keeper");
  GameObject& child = engine.CreateObject("child");
  child.transform().SetParent(&keeper.transform());
  // Only the child is named, yet the keeper above it must survive too, since the whole tree moves
  // to the scene of survivors.
  engine.DontDestroyOnLoad(child);  // marks the root
  engine.Step(kFrame);
  keeper.onUpdate = [&engine](Probe& self) {
    // The step above was the keeper's first update, so this fires in the next one.
    if (self.updates == 2) engine.LoadScene("Main");
  };
  trace.Clear();
  engine.Step(kFrame);
  // Inside a frame the load waits for the scene point, after the destruction point.
  EXPECT_EQ(trace.str(),
            "menu.Fixed keeper.Fixed menu.Update keeper.Update menu.Late keeper.Late"
            " menu.OnDisable menu.OnDestroy main.Awake main.OnEnable spawner.Awake spawner.OnEnable");
  trace.Clear();
  engine.Step(kFrame);
  // The keeper has already started, so only the new objects get a Start. It is also older than
  // they are and therefore comes first in each phase.
  EXPECT_EQ(trace.str(),
            "main.Start spawner.Start keeper.Fixed main.Fixed spawner.Fixed keeper.Update"
            " main.Update spawner.Update keeper.Late main.Late spawner.Late");
  EXPECT_EQ(keeper.gameObject().scene(), platform::kDontDestroyOnLoadScene);
  EXPECT_EQ(child.scene(), platform::kDontDestroyOnLoadScene);
  EXPECT_TRUE(child.alive());
}

TEST(Scenes, SceneLoadedFiresAfterEachLoadOnceTheObjectsAreAwake) {
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  int key = 0;
  // The address of `key` only identifies the subscriber; its value is not used.
  engine.sceneLoaded.Add(&key, [&](Scene s, LoadSceneMode mode) {
    trace.Add("loaded:" + s.name + (mode == LoadSceneMode::Single ? ":single" : ":additive"));
  });
  engine.LoadScene("Menu");
  engine.LoadScene("Main", LoadSceneMode::Additive);
  EXPECT_EQ(trace.str(),
            "menu.Awake menu.OnEnable loaded:Menu:single main.Awake main.OnEnable spawner.Awake"
            " spawner.OnEnable loaded:Main:additive");
}

TEST(Scenes, AFailingSceneLoadedHandlerIsLoggedAndTheOthersRun) {
  platform::CapturingLog log;
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  // Two variables give two addresses, so the handlers are separate subscriptions and the second
  // can show that it still runs after the first has thrown.
  int k1 = 0, k2 = 0;
  engine.sceneLoaded.Add(&k1, [](Scene, LoadSceneMode) { throw std::runtime_error("handler"); });
  engine.sceneLoaded.Add(&k2, [&](Scene, LoadSceneMode) { trace.Add("second"); });
  engine.LoadScene("Menu");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "handler"));
  EXPECT_EQ(trace.lines.back(), "second");
}

// A loading manager, reduced: it survives loads, starts an
// asynchronous load and polls it at the end of each frame.
class Loader : public platform::Component {
 public:
  Trace* trace = nullptr;
  // Set by the first scene-loaded call this component receives; nothing in the class clears it.
  bool hasLoadedScene = false;
  // The first loader to wake holds this place until it is destroyed; later ones see it taken and
  // remove themselves.
  static Loader* instance;

  void LoadScene(std::string name) { StartCoroutine(Routine_(this, std::move(name))); }

 private:
  // A coroutine keeps copies of its parameters in its frame. Taking the name by value keeps it
  // valid across the waits, after the caller's string is gone.
  static Routine Routine_(Loader* self, std::string name) {
    self->trace->Add("hide");
    co_await platform::WaitForSeconds(0.1f);
    auto op = self->engine().LoadSceneAsync(name);
    int polls = 0;
    // The check comes before the wait, so an operation that is already done costs no poll.
    while (!op->isDone()) {
      co_await platform::WaitForEndOfFrame{};
      ++polls;
    }
    self->trace->Add("done after " + std::to_string(polls) + " polls, loaded flag " +
                     (self->hasLoadedScene ? "set" : "clear") + ", failed " +
                     (op->failed() ? "yes" : "no"));
    self->trace->Add("show");
  }
  void Awake() override {
    if (!instance) {
      instance = this;
      engine().DontDestroyOnLoad(gameObject());
    } else if (instance != this) {
      trace->Add("duplicate destroys itself");
      // Destroy does not end the object on the spot; it leaves at a later point, so Awake can
      // return normally.
      engine().Destroy(gameObject());
    }
  }
  // Subscribing in OnEnable and unsubscribing in OnDisable under the same key keeps the engine
  // from calling a loader that has been destroyed.
  void OnEnable() override { engine().sceneLoaded.Add(this, &Loader::SceneLoaded); }
  void OnDisable() override { engine().sceneLoaded.Remove(this, &Loader::SceneLoaded); }
  void OnDestroy() override {
    // A duplicate is destroyed while the first loader is still the instance, and must not clear
    // the pointer to it.
    if (instance == this) instance = nullptr;
  }
  void SceneLoaded(Scene, LoadSceneMode) { hasLoadedScene = true; }
};
Loader* Loader::instance = nullptr;

TEST(Scenes, AnAsyncLoadPolledByARoutineOnASurvivor) {
  Trace trace;
  Engine engine;
  auto loaderScene = [&trace](Engine& e) {
    // The trace is set inside the creation callback because a duplicate's Awake writes to it, and
    // Awake runs only after the callback.
    e.CreateObject("loader", [&](GameObject& o) { o.AddComponent<Loader>().trace = &trace; });
  };
  engine.RegisterScene("Menu", [&](Engine& e) {
    loaderScene(e);
    MakeProbe(e, trace, "menu");
  });
  engine.RegisterScene("Main", [&](Engine& e) {
    loaderScene(e);  // each scene brings its own; the first one stays
    MakeProbe(e, trace, "main");
  });
  engine.LoadScene("Menu");
  Loader* first = Loader::instance;
  ASSERT_NE(first, nullptr);
  engine.Step(kFrame);
  first->LoadScene("Main");
  // No scene has this name. The operation must finish as failed without disturbing the load of
  // Main that the loader asks for.
  const auto op = engine.LoadSceneAsync("Nowhere");
  trace.Clear();
  Frames(engine, 10);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(Loader::instance, first);
  EXPECT_EQ(engine.activeScene().name, "Main");
  // Passing true includes inactive objects, so the duplicate from Main is really gone and not
  // merely switched off.
  EXPECT_EQ(engine.FindObjectsOfType<Loader>(true).size(), 1u);
  const std::string t = trace.str();
  EXPECT_NE(t.find("menu.OnDisable menu.OnDestroy duplicate destroys itself main.Awake main.OnEnable"),
            std::string::npos)
      << t;
  // Asked for in frame n: loaded at the scene point of frame n + 1, after its
  // end-of-frame poll; seen by the poll of frame n + 2.
  EXPECT_NE(t.find("main.Late done after 3 polls, loaded flag set, failed no show"), std::string::npos)
      << t;
  EXPECT_EQ(t.find("loader"), std::string::npos);
  Loader::instance = nullptr;
}

// The load, its notification and the Destroy all happen at the scene point of frame 1, while Start
// would come in frame 2. Finding "main.Start" shows that the new scene did get that far.
TEST(Scenes, ObjectsDestroyedBySceneLoadedHandlersNeverStart) {
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  int key = 0;
  engine.sceneLoaded.Add(&key, [&](Scene, LoadSceneMode) {
    if (GameObject* s = engine.Find("spawner")) engine.Destroy(*s);
  });
  MakeProbe(engine, trace, "trigger").onUpdate = [&](Probe& self) {
    if (self.updates == 1) engine.LoadScene("Main");
  };
  Frames(engine, 2);
  EXPECT_EQ(trace.str().find("spawner.Start"), std::string::npos) << trace.str();
  EXPECT_NE(trace.str().find("main.Start"), std::string::npos);
}

// The name is checked before anything is unloaded, so Menu stays active. HasScene asks what is
// registered, not what is loaded: Main counts although it was never loaded.
TEST(Scenes, UnknownScenesAreLoggedAndChangeNothing) {
  platform::CapturingLog log;
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  engine.LoadScene("Menu");
  engine.LoadScene("Nowhere");
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Scene 'Nowhere' cannot be loaded"));
  EXPECT_EQ(engine.activeScene().name, "Menu");
  EXPECT_TRUE(engine.HasScene("Main"));
  EXPECT_FALSE(engine.HasScene("Nowhere"));
}

TEST(Scenes, ObjectsMadeWhileUnloadingGoWithTheOldScene) {
  Trace trace;
  Engine engine;
  RegisterScenes(engine, trace);
  engine.LoadScene("Menu");
  // Menu's probe is the only one so far. Its hook runs while Main's load is tearing Menu down, and
  // the object it makes must not slip into Main.
  engine.FindObjectOfType<Probe>()->onDestroy = [&](Probe&) { MakeProbe(engine, trace, "debris"); };
  engine.LoadScene("Main");
  EXPECT_EQ(engine.Find("debris"), nullptr);
  EXPECT_EQ(engine.objectCount(), 2u);
}

// The exception stays inside LoadScene and its text ends up in the log. There is no rollback:
// objects made before the throw remain.
TEST(Scenes, ABuilderThatThrowsIsLogged) {
  platform::CapturingLog log;
  Engine engine;
  engine.RegisterScene("Broken", [](Engine& e) {
    e.CreateObject("half");
    throw std::runtime_error("no content");
  });
  engine.LoadScene("Broken");
  EXPECT_TRUE(log.Contains("Scene 'Broken' failed to build: no content"));
  EXPECT_NE(engine.Find("half"), nullptr) << "what was built stays";
}

}  // namespace
}  // namespace tests
