// Timed routines: each kind of wait, what stops a routine and what does not,
// routines that stop themselves, nested routines, reused slots, exceptions.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/engine/probe.h"

namespace tests {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Routine;
using platform::RoutineHandle;

uint64_t FrameNow() { return Engine::Current().frameCount(); }

// A component to start routines on.
class Host : public platform::Component {
 public:
  std::function<void(Host&)> onUpdate;

 private:
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};

Host& MakeHost(Engine& engine, const std::string& name = "host") {
  Host* h = nullptr;
  engine.CreateObject(name, [&](GameObject& o) { h = &o.AddComponent<Host>(); });
  return *h;
}

// Records in `released` when the routine's frame is destroyed.
struct Guard {
  bool* released;
  ~Guard() { *released = true; }
};

// Awaits one `Wait`, then stores the frame it resumed in.
template <class Wait>
Routine AwaitOnce(Wait wait, int64_t* resumedAt) {
  co_await std::move(wait);
  *resumedAt = static_cast<int64_t>(FrameNow());
}

// Counts frames forever, one per NextFrame.
Routine CountFrames(int* count, bool* released) {
  Guard g{released};
  for (;;) {
    co_await platform::NextFrame{};
    ++*count;
  }
}

struct WaitCase {
  const char* name;
  std::function<Routine(int64_t*)> make;
  float dt;
  float timeScale;
  int64_t resumedAt;  // -1: not within 300 frames
};

class WaitKinds : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitKinds, ResumeOnTheirFrameWhenAwaitedBeforeTheFirstFrame) {
  const WaitCase& c = GetParam();
  Engine engine;
  Host& host = MakeHost(engine);
  engine.SetTimeScale(c.timeScale);
  int64_t at = -1;
  host.StartCoroutine(c.make(&at));
  for (int i = 0; i < 300 && at < 0; ++i) engine.Step(c.dt);
  EXPECT_EQ(at, c.resumedAt);
}

using namespace platform;
const WaitCase kWaitCases[] = {
    {"Seconds", [](int64_t* at) { return AwaitOnce(WaitForSeconds(1.0f), at); }, 0.02f, 1, 50},
    {"SecondsAt60Hz", [](int64_t* at) { return AwaitOnce(WaitForSeconds(1.0f), at); },
     1.0f / 60.0f, 1, 60},
    {"SecondsNotAWholeFrame", [](int64_t* at) { return AwaitOnce(WaitForSeconds(0.05f), at); },
     0.02f, 1, 3},
    {"ZeroSeconds", [](int64_t* at) { return AwaitOnce(WaitForSeconds(0.0f), at); }, 0.02f, 1, 1},
    {"SecondsAtHalfSpeed", [](int64_t* at) { return AwaitOnce(WaitForSeconds(1.0f), at); }, 0.02f,
     0.5f, 100},
    {"SecondsWhileTimeStandsStill", [](int64_t* at) { return AwaitOnce(WaitForSeconds(1.0f), at); },
     0.02f, 0, -1},
    {"RealtimeWhileTimeStandsStill",
     [](int64_t* at) { return AwaitOnce(WaitForSecondsRealtime(1.0f), at); }, 0.02f, 0, 50},
    {"RealtimeAtDoubleSpeed",
     [](int64_t* at) { return AwaitOnce(WaitForSecondsRealtime(1.0f), at); }, 0.02f, 2, 50},
    {"NextFrame", [](int64_t* at) { return AwaitOnce(NextFrame{}, at); }, 0.02f, 1, 1},
    {"EndOfFrame", [](int64_t* at) { return AwaitOnce(WaitForEndOfFrame{}, at); }, 0.02f, 1, 1},
    {"FixedUpdate", [](int64_t* at) { return AwaitOnce(WaitForFixedUpdate{}, at); }, 0.02f, 1, 1},
    {"FixedUpdateSkipsFramesWithoutPhysics",
     [](int64_t* at) { return AwaitOnce(WaitForFixedUpdate{}, at); }, 0.01f, 1, 2},
    {"FixedUpdateWhileTimeStandsStill",
     [](int64_t* at) { return AwaitOnce(WaitForFixedUpdate{}, at); }, 0.02f, 0, -1},
    {"Until", [](int64_t* at) { return AwaitOnce(WaitUntil([] { return FrameNow() >= 5; }), at); },
     0.02f, 1, 5},
    {"UntilAlreadyTrue", [](int64_t* at) { return AwaitOnce(WaitUntil([] { return true; }), at); },
     0.02f, 1, 0},
    {"While", [](int64_t* at) { return AwaitOnce(WaitWhile([] { return FrameNow() < 7; }), at); },
     0.02f, 1, 7},
};

INSTANTIATE_TEST_SUITE_P(Routines, WaitKinds, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, WaitsAwaitedInUpdateResumeAsDocumented) {
  struct Case {
    const char* name;
    std::function<Routine(int64_t*)> make;
    int64_t resumedAt;
  } cases[] = {
      {"NextFrame is the next frame, not this one",
       [](int64_t* at) { return AwaitOnce(NextFrame{}, at); }, 2},
      {"zero seconds resume in this frame's routine step",
       [](int64_t* at) { return AwaitOnce(WaitForSeconds(0), at); }, 1},
      {"end of frame is this frame's end",
       [](int64_t* at) { return AwaitOnce(WaitForEndOfFrame{}, at); }, 1},
      {"the fixed update is the next frame's",
       [](int64_t* at) { return AwaitOnce(WaitForFixedUpdate{}, at); }, 2},
  };
  for (const auto& c : cases) {
    Engine engine;
    Host& host = MakeHost(engine);
    int64_t at = -1;
    host.onUpdate = [&](Host& self) {
      if (FrameNow() == 1) self.StartCoroutine(c.make(&at));
    };
    Frames(engine, 5);
    EXPECT_EQ(at, c.resumedAt) << c.name;
  }
}

Routine Mark(Trace* t, const char* what, std::function<Routine()> never = {}) {
  (void)never;
  co_await WaitForFixedUpdate{};
  t->Add(std::string("r.") + what + ".fixed");
  co_await NextFrame{};
  t->Add(std::string("r.") + what + ".next");
  co_await WaitForEndOfFrame{};
  t->Add(std::string("r.") + what + ".eof");
}

TEST(Routines, ResumePointsWithinTheFrame) {
  Trace trace;
  Engine engine;
  Probe& p = MakeProbe(engine, trace, "a");
  p.StartCoroutine(Mark(&trace, "x"));
  Frames(engine, 2);
  EXPECT_EQ(trace.str(),
            "a.Awake a.OnEnable"
            " a.Start a.Fixed r.x.fixed a.Update a.Late"
            " a.Fixed a.Update r.x.next a.Late r.x.eof");
}

enum class Then { Stops, GoesOn };
struct StopCase {
  const char* name;
  std::function<void(Engine&, Host&, RoutineHandle)> act;
  Then then;
};

class WhatStopsRoutines : public ::testing::TestWithParam<StopCase> {};

TEST_P(WhatStopsRoutines, Table) {
  const StopCase& c = GetParam();
  Engine engine;
  engine.RegisterScene("Other", [](Engine&) {});
  GameObject& parent = engine.CreateObject("parent");
  Host& host = MakeHost(engine);
  host.transform().SetParent(&parent.transform());
  int count = 0;
  bool released = false;
  const RoutineHandle h = host.StartCoroutine(CountFrames(&count, &released));
  ASSERT_TRUE(h);
  Frames(engine, 3);
  ASSERT_EQ(count, 3);
  c.act(engine, host, h);
  Frames(engine, 3);
  if (c.then == Then::Stops) {
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(released) << "the routine's frame is freed";
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
  } else {
    EXPECT_EQ(count, 6);
    EXPECT_FALSE(released);
    EXPECT_EQ(engine.runningRoutineCount(), 1u);
  }
}

const StopCase kStopCases[] = {
    {"DeactivatingTheObject", [](Engine&, Host& h, RoutineHandle) { h.gameObject().SetActive(false); },
     Then::Stops},
    {"DeactivatingAParent",
     [](Engine&, Host& h, RoutineHandle) { h.transform().parent()->gameObject().SetActive(false); },
     Then::Stops},
    {"DestroyingTheObject", [](Engine& e, Host& h, RoutineHandle) { e.Destroy(h.gameObject()); },
     Then::Stops},
    {"DestroyingAParent",
     [](Engine& e, Host& h, RoutineHandle) { e.Destroy(h.transform().parent()->gameObject()); },
     Then::Stops},
    {"DestroyingTheComponent", [](Engine& e, Host& h, RoutineHandle) { e.Destroy(h); },
     Then::Stops},
    {"StopCoroutine", [](Engine&, Host& h, RoutineHandle r) { h.StopCoroutine(r); }, Then::Stops},
    {"StopAllCoroutines", [](Engine&, Host& h, RoutineHandle) { h.StopAllCoroutines(); },
     Then::Stops},
    {"LoadingAnotherScene", [](Engine& e, Host&, RoutineHandle) { e.LoadScene("Other"); },
     Then::Stops},
    {"DisablingTheComponent", [](Engine&, Host& h, RoutineHandle) { h.SetEnabled(false); },
     Then::GoesOn},
    {"DisablingAnotherComponent",
     [](Engine&, Host& h, RoutineHandle) { h.gameObject().AddComponent<Counter>().SetEnabled(false); },
     Then::GoesOn},
    {"StoppingFromAnotherComponent",
     [](Engine&, Host& h, RoutineHandle r) { h.gameObject().AddComponent<Host>().StopCoroutine(r); },
     Then::GoesOn},
    {"ReactivatingAnotherObject",
     [](Engine& e, Host&, RoutineHandle) {
       GameObject& o = e.CreateObject("other");
       o.SetActive(false);
       o.SetActive(true);
     },
     Then::GoesOn},
    {"StoppingTheTimeScale", [](Engine& e, Host&, RoutineHandle) { e.SetTimeScale(0); },
     Then::GoesOn},
    {"KeepingItAcrossASceneLoad",
     [](Engine& e, Host& h, RoutineHandle) {
       e.DontDestroyOnLoad(h.gameObject());
       e.LoadScene("Other");
     },
     Then::GoesOn},
};

INSTANTIATE_TEST_SUITE_P(Routines, WhatStopsRoutines, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, StopInsideAFrameTakesEffectAtOnce) {
  Engine engine;
  Host& host = MakeHost(engine);
  int count = 0;
  bool released = false;
  const RoutineHandle h = host.StartCoroutine(CountFrames(&count, &released));
  host.onUpdate = [h](Host& self) {
    if (FrameNow() == 2) self.StopCoroutine(h);
  };
  Frames(engine, 4);
  EXPECT_EQ(count, 1) << "stopped in Update of frame 2, before its routine step";
  EXPECT_TRUE(released);
}

Routine StopsItself(Host* host, RoutineHandle* self, Trace* t) {
  co_await NextFrame{};
  host->StopCoroutine(*self);
  t->Add("runs on to its next wait");
  co_await NextFrame{};
  t->Add("never");
}

TEST(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  RoutineHandle h;
  h = host.StartCoroutine(StopsItself(&host, &h, &trace));
  Frames(engine, 4);
  EXPECT_EQ(trace.str(), "runs on to its next wait");
  EXPECT_EQ(host.runningRoutineCount(), 0u);
}

Routine StopsAll(Host* host, Trace* t) {
  co_await NextFrame{};
  host->StopAllCoroutines();
  t->Add("stopped all");
  co_await WaitForSeconds(0);
  t->Add("never");
}

TEST(Routines, StopAllCoroutinesFromInsideARoutine) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  int count = 0;
  bool released = false;
  host.StartCoroutine(CountFrames(&count, &released));
  host.StartCoroutine(StopsAll(&host, &trace));
  Frames(engine, 4);
  EXPECT_EQ(trace.str(), "stopped all");
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(released);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine DestroysItsObject(Host* host, Trace* t) {
  co_await NextFrame{};
  host->engine().DestroyImmediate(host->gameObject());
  t->Add("still here: " + host->gameObject().name());  // memory lives to the frame's end
  co_await NextFrame{};
  t->Add("never");
}

TEST(Routines, ARoutineThatDestroysItsOwnObject) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  host.StartCoroutine(DestroysItsObject(&host, &trace));
  Frames(engine, 3);
  EXPECT_EQ(trace.str(), "still here: host");
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine EndsAfterAFrame() { co_await NextFrame{}; }

TEST(Routines, AStaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
  Engine engine;
  Host& host = MakeHost(engine);
  const RoutineHandle first = host.StartCoroutine(EndsAfterAFrame());
  Frames(engine, 2);
  ASSERT_EQ(engine.runningRoutineCount(), 0u);
  int count = 0;
  bool released = false;
  const RoutineHandle second = host.StartCoroutine(CountFrames(&count, &released));
  ASSERT_EQ(first.slot, second.slot) << "the slot is reused";
  EXPECT_NE(first, second);
  host.StopCoroutine(first);
  engine.Wake({first, 1});
  Frames(engine, 2);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(released);
}

Routine Child(Trace* t, bool* released) {
  Guard g{released};
  t->Add("child begins");
  co_await WaitForSeconds(0.04f);
  t->Add("child waited");
  co_await NextFrame{};
  t->Add("child ends");
}

Routine Parent(Trace* t, bool* childReleased, bool* parentReleased) {
  Guard g{parentReleased};
  t->Add("parent begins");
  co_await Child(t, childReleased);
  t->Add("parent after child @" + std::to_string(FrameNow()));
  co_await Child(t, childReleased);
  t->Add("parent ends");
}

TEST(Routines, NestedRoutinesRunAsPartOfTheirParent) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  bool childReleased = false, parentReleased = false;
  host.StartCoroutine(Parent(&trace, &childReleased, &parentReleased));
  EXPECT_EQ(trace.str(), "parent begins child begins");
  Frames(engine, 3);
  EXPECT_EQ(trace.str(), "parent begins child begins child waited child ends parent after child @3 child begins");
  EXPECT_EQ(engine.runningRoutineCount(), 1u) << "a nested routine is part of its parent";
  childReleased = false;
  host.StopAllCoroutines();
  EXPECT_TRUE(childReleased);
  EXPECT_TRUE(parentReleased);
}

Routine Thrower() {
  co_await NextFrame{};
  throw std::runtime_error("no level data");
}

Routine Catcher(Trace* t) {
  try {
    co_await Thrower();
  } catch (const std::exception& e) {
    t->Add(std::string("caught ") + e.what());
  }
  co_await NextFrame{};
  t->Add("goes on");
}

TEST(Routines, AnExceptionInANestedRoutineReachesItsParent) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  host.StartCoroutine(Catcher(&trace));
  Frames(engine, 3);
  EXPECT_EQ(trace.str(), "caught no level data goes on");
}

TEST(Routines, AnUncaughtExceptionIsLoggedAndEndsThatRoutineOnly) {
  platform::CapturingLog log;
  Engine engine;
  Host& host = MakeHost(engine, "Spawner");
  int count = 0;
  bool released = false;
  host.StartCoroutine(CountFrames(&count, &released));
  host.StartCoroutine(Thrower());
  Frames(engine, 3);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Routine on 'Spawner' failed: no level data"));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(engine.runningRoutineCount(), 1u);
}

Routine ThrowsAtOnce() {
  throw std::runtime_error("before any wait");
  co_return;
}

TEST(Routines, AnExceptionBeforeTheFirstWaitIsLogged) {
  platform::CapturingLog log;
  Engine engine;
  Host& host = MakeHost(engine);
  host.StartCoroutine(ThrowsAtOnce());
  EXPECT_TRUE(log.Contains("before any wait"));
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine ThrowingCondition() {
  co_await WaitUntil([] {
    if (FrameNow() >= 2) throw std::runtime_error("bad condition");
    return false;
  });
}

TEST(Routines, AConditionThatThrowsEndsTheRoutine) {
  platform::CapturingLog log;
  Engine engine;
  Host& host = MakeHost(engine);
  host.StartCoroutine(ThrowingCondition());
  Frames(engine, 3);
  EXPECT_TRUE(log.Contains("bad condition"));
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine Every(Trace* t, const char* id, float seconds, int times) {
  for (int i = 0; i < times; ++i) {
    co_await WaitForSeconds(seconds);
    t->Add(std::string(id) + "@" + std::to_string(FrameNow()));
  }
}

TEST(Routines, SeveralRunSideBySideInAFixedOrder) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  host.StartCoroutine(Every(&trace, "a", 0.04f, 3));
  host.StartCoroutine(Every(&trace, "b", 0.02f, 4));
  host.StartCoroutine(Every(&trace, "c", 0.04f, 2));
  Frames(engine, 6);
  EXPECT_EQ(trace.str(), "b@1 a@2 c@2 b@2 b@3 a@4 c@4 b@4 a@6");
}

Routine ZeroWaits(int* count) {
  for (;;) {
    co_await WaitForSeconds(0);
    ++*count;
  }
}

TEST(Routines, ZeroSecondWaitsResumeOncePerFrame) {
  Engine engine;
  Host& host = MakeHost(engine);
  int count = 0;
  host.StartCoroutine(ZeroWaits(&count));
  Frames(engine, 10);
  EXPECT_EQ(count, 10);
}

// Holds `token` in its frame: the token's use count shows whether the frame lives.
Routine Holds(std::shared_ptr<int> token) {
  (void)token;
  for (;;) co_await NextFrame{};
}

TEST(Routines, StartingOnAnInactiveObjectGivesAnEmptyHandle) {
  platform::CapturingLog log;
  Engine engine;
  Host& host = MakeHost(engine, "Sleeper");
  host.gameObject().SetActive(false);
  auto token = std::make_shared<int>(0);
  EXPECT_FALSE(host.StartCoroutine(Holds(token)));
  EXPECT_EQ(token.use_count(), 1) << "the routine is dropped";
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "'Sleeper' is inactive"));
}

TEST(Routines, ARoutineStartedWhileTheObjectIsBeingDestroyedIsRefused) {
  Trace trace;
  Engine engine;
  Probe& p = MakeProbe(engine, trace, "a");
  auto token = std::make_shared<int>(0);
  p.onDisable = [&](Probe& self) { self.StartCoroutine(Holds(token)); };
  p.onDestroy = [&](Probe& self) { self.StartCoroutine(Holds(token)); };
  engine.Destroy(p.gameObject());
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine Parks(platform::WakeKey* key, Trace* t) {
  t->Add("parked");
  co_await platform::Park([key](platform::WakeKey k) { *key = k; });
  t->Add("woken @" + std::to_string(FrameNow()));
  co_await platform::Park([key](platform::WakeKey k) { *key = k; });
  t->Add("woken again @" + std::to_string(FrameNow()));
}

TEST(Routines, ParkAndWake) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  platform::WakeKey key;
  host.StartCoroutine(Parks(&key, &trace));
  Frames(engine, 3);
  EXPECT_EQ(trace.str(), "parked");
  const platform::WakeKey first = key;
  engine.Wake(key);
  engine.Wake(key);  // a second wake of the same park is ignored
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "parked woken @4");
  engine.Wake(first);  // stale: the routine has parked again since
  Frames(engine, 2);
  EXPECT_EQ(trace.str(), "parked woken @4");
  // A wake from inside the frame (a web request finishing in a system) also
  // resumes in that frame's routine step.
  host.onUpdate = [&](Host&) { engine.Wake(key); };
  engine.Step(kFrame);
  EXPECT_EQ(trace.str(), "parked woken @4 woken again @7");
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST(Routines, WakingAStoppedRoutineIsIgnored) {
  Trace trace;
  Engine engine;
  Host& host = MakeHost(engine);
  platform::WakeKey key;
  host.StartCoroutine(Parks(&key, &trace));
  host.StopAllCoroutines();
  engine.Wake(key);
  Frames(engine, 2);
  EXPECT_EQ(trace.str(), "parked");
}

Routine StartsAnother(Host* host, int* count, bool* released) {
  co_await NextFrame{};
  host->StartCoroutine(CountFrames(count, released));
}

TEST(Routines, ARoutineCanStartAnother) {
  Engine engine;
  Host& host = MakeHost(engine);
  int count = 0;
  bool released = false;
  host.StartCoroutine(StartsAnother(&host, &count, &released));
  Frames(engine, 4);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(engine.runningRoutineCount(), 1u);
}

// A spawn schedule: waits of 2, 2 and 5 s, then a flag that the
// win check reads in FixedUpdate.
class Spawner : public platform::Component {
 public:
  bool endSpawn = false;
  double startedAt = -1, flaggedAt = -1, seenAtFixedTime = -1;
  uint64_t flaggedFrame = 0, seenFrame = 0;

 private:
  static Routine Schedule(Spawner* self) {
    self->startedAt = Engine::Current().timeAsDouble();
    co_await WaitForSeconds(2);
    co_await WaitForSeconds(2);
    co_await WaitForSeconds(5);
    self->endSpawn = true;
    self->flaggedAt = Engine::Current().timeAsDouble();
    self->flaggedFrame = FrameNow();
  }
  void Start() override { StartCoroutine(Schedule(this)); }
  void FixedUpdate() override {
    if (endSpawn && seenFrame == 0) {
      seenFrame = FrameNow();
      seenAtFixedTime = Engine::Current().timeAsDouble();
    }
  }
};

TEST(Routines, ASpawnScheduleOfNineSecondsIsSeenAtTheNextPhysicsStep) {
  for (const float dt : {0.02f, 1.0f / 60.0f, 0.01f}) {
    Engine engine;
    Spawner* s = nullptr;
    engine.CreateObject("spawner", [&](GameObject& o) { s = &o.AddComponent<Spawner>(); });
    Frames(engine, static_cast<int>(10.0f / dt), dt);
    EXPECT_NEAR(s->startedAt, dt, 1e-6) << "Start runs in the first frame, at its time";
    EXPECT_NEAR(s->flaggedAt - s->startedAt, 9.0, 1e-5) << "dt " << dt;
    const int frames = static_cast<int>(std::lround(9.0 / dt));
    EXPECT_EQ(s->flaggedFrame, 1u + frames) << "no frame lost to rounding, dt " << dt;
    // Physics runs before routines, so the first step to see it is in a later frame.
    EXPECT_GT(s->seenFrame, s->flaggedFrame);
    EXPECT_LE(s->seenFrame, s->flaggedFrame + static_cast<uint64_t>(std::ceil(0.02f / dt)));
    EXPECT_GE(s->seenAtFixedTime + 1e-5, s->flaggedAt);
  }
}

}  // namespace
}  // namespace tests
