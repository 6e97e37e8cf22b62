// Delayed and repeated calls of a component's own members: when they run, how
// they are cancelled by member and all at once, and what stops them.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/engine/probe.h"

namespace tests {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::TimeKind;

// Schedules its own members through Invoke and InvokeRepeating and notes each run as
// "Member@frame", so a trace shows both what ran and in which frame. Some members change the
// schedule while they are being called: they cancel themselves, schedule themselves again or
// destroy their object. The tests create a gun, schedule calls, step frames and then compare the
// trace, the counters or the engine's number of pending calls. A table near the end separates the
// actions that drop pending calls from those that leave them.
class Gun : public platform::Component {
 public:
  Trace* trace = nullptr;
  int shots = 0, attacks = 0;
  void Shoot() {
    ++shots;
    Note("Shoot");
  }
  void Attack() {
    ++attacks;
    Note("Attack");
  }
  void ShootThenStop() {
    Note("ShootThenStop");
    CancelInvoke(&Gun::ShootThenStop);
  }
  void Again() {
    Note("Again");
    Invoke(&Gun::Again, 0);
  }
  void SelfDestruct() {
    Note("SelfDestruct");
    engine().DestroyImmediate(gameObject());
  }

 private:
  void Note(const char* what) {
    // Frames count from 1 here: a call made during the first step is noted as "@1". Without a
    // trace only the counters record the call.
    if (trace) trace->Add(std::string(what) + "@" + std::to_string(engine().frameCount()));
  }
};

// Calls a member inherited from its base.
class BigGun : public Gun {};

// The callback fills g before CreateObject returns, so the dereference below is valid. The trace
// must outlive the gun, so tests declare it before the engine.
Gun& MakeGun(Engine& engine, Trace& trace) {
  Gun* g = nullptr;
  engine.CreateObject("gun", [&](GameObject& o) {
    g = &o.AddComponent<Gun>();
    g->trace = &trace;
  });
  return *g;
}

TEST(Invoke, RunsOnceInTheFrameWhoseTimeReachesTheDelay) {
  struct Case {
    // A call runs in the first frame whose time has reached the delay. With 0.05 and steps of 0.02
    // the clock reads 0.02, 0.04 and 0.06, hence frame 3; a delay of 0 still waits for the first
    // frame.
    float delay, dt;
    const char* expected;
  } cases[] = {
      {0.0f, 0.02f, "Shoot@1"},
      {0.02f, 0.02f, "Shoot@1"},
      {0.05f, 0.02f, "Shoot@3"},
      {1.0f, 0.02f, "Shoot@50"},
      {0.5f, 1.0f / 60.0f, "Shoot@30"},
  };
  for (const auto& c : cases) {
    Trace trace;
    Engine engine;
    Gun& g = MakeGun(engine, trace);
    g.Invoke(&Gun::Shoot, c.delay);
    EXPECT_TRUE(g.IsInvoking(&Gun::Shoot));
    Frames(engine, 60, c.dt);
    EXPECT_EQ(trace.str(), c.expected) << "delay " << c.delay << " dt " << c.dt;
    // A single call leaves the schedule once it has run.
    EXPECT_FALSE(g.IsInvoking());
    EXPECT_EQ(engine.pendingCallCount(), 0u);
  }
}

TEST(Invoke, RepeatingFollowsItsScheduleAtMostOnceAFrame) {
  struct Case {
    // In the second row 100 frames of 0.02 reach exactly 2.0 s, so the seventh call falls due in
    // the last frame. In the third row 20 due times fit into 0.2 s but only 10 calls are made, as
    // the surplus is not caught up.
    float delay, rate, dt;
    int frames, calls;
  } cases[] = {
      {0.0f, 0.1f, 0.02f, 50, 11},   // due 0 (frame 1), 0.1 (frame 5), ... 1.0 (frame 50)
      {0.5f, 0.25f, 0.02f, 100, 7},  // 0.5, 0.75, ... 2.0
      {0.0f, 0.01f, 0.02f, 10, 10},  // faster than the frames: once a frame
      {0.0f, 0.0f, 0.02f, 10, 1},    // rate 0: a single call
  };
  for (const auto& c : cases) {
    Trace trace;
    Engine engine;
    Gun& g = MakeGun(engine, trace);
    g.InvokeRepeating(&Gun::Shoot, c.delay, c.rate);
    Frames(engine, c.frames, c.dt);
    EXPECT_EQ(g.shots, c.calls) << "delay " << c.delay << " rate " << c.rate;
  }
}

TEST(Invoke, CancelByMemberLeavesTheOthers) {
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  g.InvokeRepeating(&Gun::Shoot, 0, 0.02f);
  // A separate single call of the same member, due in frame 5. It is still pending at the cancel,
  // so it shows that both kinds of call are removed.
  g.Invoke(&Gun::Shoot, 0.1f);
  g.InvokeRepeating(&Gun::Attack, 0, 0.02f);
  Frames(engine, 2);
  g.CancelInvoke(&Gun::Shoot);
  EXPECT_FALSE(g.IsInvoking(&Gun::Shoot)) << "every pending call of the member goes";
  EXPECT_TRUE(g.IsInvoking(&Gun::Attack));
  Frames(engine, 8);
  // Shoot ran in frames 1 and 2 only. Attack ran in those two and in the eight after the cancel,
  // which makes 10.
  EXPECT_EQ(g.shots, 2);
  EXPECT_EQ(g.attacks, 10);
  g.CancelInvoke();
  EXPECT_FALSE(g.IsInvoking());
  Frames(engine, 3);
  EXPECT_EQ(g.attacks, 10);
}

TEST(Invoke, CancellingAMemberNeverScheduledIsHarmless) {
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  g.CancelInvoke(&Gun::Attack);
  g.CancelInvoke();
  g.Invoke(&Gun::Shoot, 0);
  engine.Step(kFrame);
  EXPECT_EQ(g.shots, 1);
}

TEST(Invoke, ACallMayCancelItself) {
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  g.InvokeRepeating(&Gun::ShootThenStop, 0, 0.02f);
  Frames(engine, 5);
  // Five frames pass but there is one entry: cancelling from inside the call also stops the repeat
  // that is under way.
  EXPECT_EQ(trace.str(), "ShootThenStop@1");
}

TEST(Invoke, ACallScheduledByACallRunsInALaterFrame) {
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  g.Invoke(&Gun::Again, 0);
  Frames(engine, 3);
  // With a delay of 0 the new call is due at once. Running it in the same frame would never end,
  // so each one waits for the next frame.
  EXPECT_EQ(trace.str(), "Again@1 Again@2 Again@3");
}

TEST(Invoke, ACallMayDestroyItsOwnObject) {
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  g.Invoke(&Gun::SelfDestruct, 0.02f);
  // Due in frame 1 as well, but scheduled second. SelfDestruct runs first and the destruction
  // drops this call although its time has come.
  g.InvokeRepeating(&Gun::Shoot, 0.02f, 0.02f);
  Frames(engine, 3);
  EXPECT_EQ(trace.str(), "SelfDestruct@1");
  EXPECT_EQ(engine.pendingCallCount(), 0u);
}

TEST(Invoke, MembersOfABaseClassAreKeyedByTheMember) {
  Trace trace;
  Engine engine;
  BigGun* g = nullptr;
  engine.CreateObject("big", [&](GameObject& o) {
    g = &o.AddComponent<BigGun>();
    g->trace = &trace;
  });
  g->Invoke(&BigGun::Shoot, 0.04f);  // &BigGun::Shoot is a member of Gun
  EXPECT_TRUE(g->IsInvoking(&Gun::Shoot));
  g->CancelInvoke(&Gun::Shoot);
  Frames(engine, 3);
  EXPECT_EQ(g->shots, 0);
}

TEST(Invoke, UnscaledCallsRunWhileTimeStandsStill) {
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  engine.SetTimeScale(0);
  g.Invoke(&Gun::Shoot, 0.1f);
  g.Invoke(&Gun::Attack, 0.1f, TimeKind::Unscaled);
  Frames(engine, 10);
  // At time scale 0 the scaled Shoot never falls due, while the unscaled Attack reaches 0.1 s in
  // frame 5.
  EXPECT_EQ(trace.str(), "Attack@5");
}

// What is expected of calls that are pending when the action happens.
enum class Then { Cancelled, Runs };
struct StopCase {
  const char* name;
  std::function<void(Engine&, Gun&)> act;
  Then then;
};

class WhatCancelsCalls : public ::testing::TestWithParam<StopCase> {};

TEST_P(WhatCancelsCalls, Table) {
  const StopCase& c = GetParam();
  Trace trace;
  Engine engine;
  engine.RegisterScene("Other", [](Engine&) {});
  Gun& g = MakeGun(engine, trace);
  g.InvokeRepeating(&Gun::Shoot, 0.02f, 0.02f);
  // Due in frame 10, so it is still pending when the action comes after frame 2. The ten frames
  // that follow reach frame 12, enough for it to run unless it was cancelled.
  g.Invoke(&Gun::Attack, 0.2f);
  Frames(engine, 2);
  const platform::Handle<Gun> handle(g);
  c.act(engine, g);
  const int shots = g.shots;
  Frames(engine, 10);
  if (c.then == Then::Cancelled) {
    EXPECT_EQ(engine.pendingCallCount(), 0u);
    // The counters are compared only if the gun survived. When the object, the component or the
    // scene is gone, the pending count is the evidence.
    if (handle) {
      EXPECT_EQ(g.shots, shots);
      EXPECT_EQ(g.attacks, 0);
    }
  } else {
    // Shoot repeats at the frame length, so ten more frames give exactly ten more shots.
    EXPECT_EQ(g.shots, shots + 10);
    EXPECT_EQ(g.attacks, 1);
  }
}

// Disabling the component and deactivating its object differ: a disabled component keeps its
// calls, an inactive object loses them. Stopping coroutines does not touch scheduled calls either.
INSTANTIATE_TEST_SUITE_P(
    Invoke, WhatCancelsCalls,
    ::testing::Values(
        StopCase{"CancelInvoke", [](Engine&, Gun& g) { g.CancelInvoke(); }, Then::Cancelled},
        StopCase{"Deactivating", [](Engine&, Gun& g) { g.gameObject().SetActive(false); },
                 Then::Cancelled},
        StopCase{"DestroyingTheObject", [](Engine& e, Gun& g) { e.Destroy(g.gameObject()); },
                 Then::Cancelled},
        StopCase{"DestroyingTheComponent", [](Engine& e, Gun& g) { e.Destroy(g); },
                 Then::Cancelled},
        StopCase{"LoadingAScene", [](Engine& e, Gun&) { e.LoadScene("Other"); }, Then::Cancelled},
        StopCase{"DisablingTheComponent", [](Engine&, Gun& g) { g.SetEnabled(false); }, Then::Runs},
        StopCase{"StopAllCoroutines", [](Engine&, Gun& g) { g.StopAllCoroutines(); }, Then::Runs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Invoke, SchedulingOnAnInactiveObjectIsRefused) {
  // Created before the engine so that it catches the warning; the refusal is reported there and
  // not thrown.
  platform::CapturingLog log;
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  g.gameObject().SetActive(false);
  g.Invoke(&Gun::Shoot, 0);
  EXPECT_FALSE(g.IsInvoking());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "'gun' is inactive"));
}

TEST(Invoke, ManyPendingCallsOnOneComponent) {
  Trace trace;
  Engine engine;
  Gun& g = MakeGun(engine, trace);
  // Odd i schedules Shoot and even i Attack, 500 each. Shoot's delays are 0.02, 0.06, 0.10, 0.14
  // and 0.18 s, so 100 calls share each of five frames. Single calls of one member must all run
  // even when they fall due together.
  for (int i = 0; i < 1000; ++i) g.Invoke(i % 2 ? &Gun::Shoot : &Gun::Attack, 0.02f * (i % 10));
  EXPECT_EQ(engine.pendingCallCount(), 1000u);
  g.CancelInvoke(&Gun::Attack);
  EXPECT_EQ(engine.pendingCallCount(), 500u);
  // The longest delay is 0.18 s, so ten frames are enough to empty the schedule.
  Frames(engine, 10);
  EXPECT_EQ(g.shots, 500);
  EXPECT_EQ(g.attacks, 0);
  EXPECT_EQ(engine.pendingCallCount(), 0u);
}

}  // namespace
}  // namespace tests
