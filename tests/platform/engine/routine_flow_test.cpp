// Timed routines beyond single waits: nesting, exceptions, routines side by
// side, starting on objects that cannot run them, parking and waking, and a
// spawn schedule seen from the physics step.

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
using namespace platform;

// `released` lets a test see that the frame's locals were destroyed, whether the routine ended or
// was stopped.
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
  // The child's first stretch runs inside this await with no frame between, and the parent goes on
  // in the same frame in which the child ends.
  co_await Child(t, childReleased);
  t->Add("parent after child @" + std::to_string(FrameNow()));
  co_await Child(t, childReleased);
  t->Add("parent ends");
}

// The first child begins at frame 0, is back from its 0.04 s at frame 2 and ends at frame 3, where
// the parent resumes and starts the second child at once.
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
  // The first child has already set this flag by ending, so it is cleared to show that stopping
  // releases the second one, which is still waiting.
  childReleased = false;
  host.StopAllCoroutines();
  EXPECT_TRUE(childReleased);
  EXPECT_TRUE(parentReleased);
}

// Waits a frame first, so the exception comes out of a later resume and not out of the first
// stretch run by StartCoroutine.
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
  // Placed after the handler because co_await is not allowed inside one. Reaching the next line
  // shows that the parent can still wait after a nested routine has failed.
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

// The unreachable co_return is what makes this function a coroutine. Without it the throw would
// leave the call itself, before StartCoroutine got a routine to run.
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

// False at first, then throws from frame 2 on, so the failure comes while the engine is polling
// the condition and not from the routine's own body.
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

// Routines due in the same frame resume in the order in which their waits began. At frame 2, a and
// c have waited since frame 0 but b only since frame 1, so b comes last although it was started
// second.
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

// A zero wait must still give up the frame; if it went straight on, this loop would never return
// to the engine.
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
  // Never finishes by itself, so the token is let go only when the frame is destroyed.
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

// Both hooks run before Destroy returns, and they capture `token` by reference, so a count of 1
// means that neither attempt left a frame behind.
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

// Each park hands out a new key that overwrites the one in `*key`, so a caller who wants to try an
// old key must copy it before the routine parks again.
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
  // This is step 7, after 3, 1 and 2 earlier ones. Update comes before the routine step, so the
  // wake is still in time for this frame.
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

// The new routine starts in frame 1 but counts first in frame 2, which gives 3 after four frames.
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
  // Each wait starts where the last one ended, so rounding could cost a frame at each of the
  // three, and the flag would come up to three frames late.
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
    // Frames count from 1, so 0 means not seen yet, and only the first sighting is recorded.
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
    // Rounded, not truncated: 1/60 as a float is slightly too large, so the quotient falls just
    // under 540 and a plain cast would give 539. The flag is then due in frame 541, since Start
    // runs in frame 1.
    const int frames = static_cast<int>(std::lround(9.0 / dt));
    EXPECT_EQ(s->flaggedFrame, 1u + frames) << "no frame lost to rounding, dt " << dt;
    // Physics runs before routines, so the first step to see it is in a later frame.
    EXPECT_GT(s->seenFrame, s->flaggedFrame);
    // The bound is the number of frames that one 0.02 s physics step can span: 1 at a frame time
    // of 0.02, and 2 at both 1/60 (1.2 rounded up) and 0.01.
    EXPECT_LE(s->seenFrame, s->flaggedFrame + static_cast<uint64_t>(std::ceil(0.02f / dt)));
    EXPECT_GE(s->seenAtFixedTime + 1e-5, s->flaggedAt);
  }
}

}  // namespace
}  // namespace tests
