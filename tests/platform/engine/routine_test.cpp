// Timed routines: each kind of wait and what stops a routine and what does
// not, including routines that stop themselves and reused slots.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/engine/probe.h"
#include "tests/platform/engine/routine_host.h"

namespace tests {
namespace {

using namespace routines;
using platform::RoutineHandle;

// Runs coroutines on an engine that the tests step by hand, and checks in which frame a wait
// resumes and what ends a routine. Two tables feed parameterized tests: a row starts a fresh
// routine or acts on a running one, and the result comes back through a frame number, a counter or
// a flag in the test's own locals. Frames count from 1, so 0 means that a routine got past its
// wait before the first step. The later tests cover what the tables cannot: stops made during a
// frame, routines that stop or destroy their own host, and handles whose slot has been taken over.
struct WaitCase {
  const char* name;
  std::function<Routine(int64_t*)> make;
  float dt;
  float timeScale;
  int64_t resumedAt;  // -1: not within 300 frames
};

class WaitKinds : public ::testing::TestWithParam<WaitCase> {};

// The routine starts while the frame count is still 0, and the loop steps until it has stored a
// frame or 300 steps are used up. A condition that already holds stores 0 during StartCoroutine,
// so the loop takes no step at all.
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
// Timed rows resume in the first frame whose summed time reaches the wait: 1 s / 0.02 s is frame
// 50, 0.05 s / 0.02 s is 2.5 and so frame 3, and at half speed a frame adds only 0.01 s, which
// gives frame 100. Realtime rows ignore the time scale. Physics steps are 0.02 s long, so frames
// of 0.01 s reach the first one in frame 2, and at time scale 0 there is none.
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

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so the rows are named in CamelCase.
INSTANTIATE_TEST_SUITE_P(Routines, WaitKinds, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A wait that begins in Update of frame 1 can still catch the points of that frame that lie ahead,
// the routine step and the frame's end. Physics has already run by then, so the fixed update is
// that of frame 2.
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
      // Without the frame check each Update would start another routine, and the later ones would
      // overwrite the frame stored in `at`.
      if (FrameNow() == 1) self.StartCoroutine(c.make(&at));
    };
    Frames(engine, 5);
    EXPECT_EQ(at, c.resumedAt) << c.name;
  }
}

Routine Mark(Trace* t, const char* what, std::function<Routine()> never = {}) {
  (void)never;
  // The three waits cover two frames: the fixed update of the first, then the routine step and the
  // end of the second.
  co_await WaitForFixedUpdate{};
  t->Add(std::string("r.") + what + ".fixed");
  co_await NextFrame{};
  t->Add(std::string("r.") + what + ".next");
  co_await WaitForEndOfFrame{};
  t->Add(std::string("r.") + what + ".eof");
}

// The probe's own callbacks serve as a ruler for the routine's marks. They place the fixed resume
// after FixedUpdate, the next-frame resume between Update and LateUpdate, and the end-of-frame
// resume after LateUpdate.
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
  // Called between frames, with the host and the handle of its counting routine.
  std::function<void(Engine&, Host&, RoutineHandle)> act;
  Then then;
};

class WhatStopsRoutines : public ::testing::TestWithParam<StopCase> {};

// Three frames bring the counter to 3, the row acts, and three more frames either leave it at 3 or
// take it to 6.
TEST_P(WhatStopsRoutines, Table) {
  const StopCase& c = GetParam();
  Engine engine;
  // An empty scene, so loading it removes the host without bringing in anything new.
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
  // A counter that stands still could also belong to a routine that is suspended for good. The
  // guard's flag and the engine's count show that the frame was really destroyed.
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

// A routine depends on its object being active and its component existing, not on the component
// being enabled. StopCoroutine works only through the component that started the routine, so a
// second Host with the right handle changes nothing. CountFrames waits for frames rather than
// seconds, so time scale 0 does not hold it up.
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
       // The mark has to come before the load, which happens within the call when made between
       // frames and would destroy an unmarked host.
       e.DontDestroyOnLoad(h.gameObject());
       e.LoadScene("Other");
     },
     Then::GoesOn},
};

INSTANTIATE_TEST_SUITE_P(Routines, WhatStopsRoutines, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// If the stop waited for the end of the frame, the routine would resume once more in frame 2 and
// the count would be 2.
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
  // The handle is assigned only when StartCoroutine returns. This wait puts off reading `*self`
  // until the first frame, when it is set.
  co_await NextFrame{};
  // The routine is running here, so its frame cannot be destroyed yet; the stop takes hold at the
  // next co_await.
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
  // Zero seconds is the shortest timed wait, so a lost stop would show up as "never" well within
  // the four frames.
  co_await WaitForSeconds(0);
  t->Add("never");
}

// Both routines resume in frame 1, the counter first. It therefore counts once before the other
// routine stops them both.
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
  // Destroys the object whose routine is executing this very line. The body still runs on to its
  // next wait, as it does after a plain stop.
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

// Handles that share a slot must still differ, so that an old one cannot reach the routine now
// living there.
TEST(Routines, AStaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
  Engine engine;
  Host& host = MakeHost(engine);
  const RoutineHandle first = host.StartCoroutine(EndsAfterAFrame());
  // The first routine resumes and finishes in frame 1, which frees its slot.
  Frames(engine, 2);
  ASSERT_EQ(engine.runningRoutineCount(), 0u);
  int count = 0;
  bool released = false;
  const RoutineHandle second = host.StartCoroutine(CountFrames(&count, &released));
  // Without reuse the rest would prove nothing, hence an ASSERT.
  ASSERT_EQ(first.slot, second.slot) << "the slot is reused";
  EXPECT_NE(first, second);
  host.StopCoroutine(first);
  // A late wake-up with the old handle must be ignored just like the stop above. The count of 2
  // below is one per frame; an obeyed stop would leave it at 0.
  engine.Wake({first, 1});
  Frames(engine, 2);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(released);
}

}  // namespace
}  // namespace tests
