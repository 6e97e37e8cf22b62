// The documented callback order (engine.h, component.h) through whole
// frames, including objects created, destroyed, enabled and disabled in the
// middle of a frame.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/engine/probe.h"

namespace tests {
namespace {

using platform::Engine;
using platform::GameObject;


// Runs small scripted scenes for a fixed number of frames and compares every callback they log
// with one expected string. Each case's setup makes probes that write "name.Callback" to a shared
// Trace and may hang actions on them, which create, destroy or disable objects from inside a
// callback. The parameterised test runs setup, steps the engine and joins the trace frame by
// frame. The table therefore pins down both the order of phases and the moment each change takes
// effect.
struct OrderCase {
  const char* name;
  // Makes the objects before the first frame; may set actions on them.
  std::function<void(Engine&, Trace&)> setup;
  // Steps taken after setup. What setup itself triggers comes before the first bar, so the string
  // has one section more than there are frames.
  int frames;
  const char* expected;  // the whole trace, frames separated by " | "
};

class CallbackOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CallbackOrder, MatchesTheDocumentedFrame) {
  const OrderCase& c = GetParam();
  Trace trace;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  c.setup(engine, trace);
  // Awake and OnEnable run while setup creates the objects, so they are already in the trace
  // before any frame is stepped.
  std::string got = trace.str();
  for (int f = 0; f < c.frames; ++f) {
    // Marks where this frame's lines begin, so that Since returns only what the coming step adds.
    const size_t mark = trace.lines.size();
    engine.Step(kFrame);
    // A frame without callbacks adds a bare " |" with no space after it.
    // DestroyWithADelayWaitsScaledSeconds ends that way: its object goes at the end of the third
    // frame, the first whose time passes 0.05 s, and the fourth is empty.
    got += std::string(" |") + (trace.lines.size() > mark ? " " : "") + trace.Since(mark);
  }
  // Compared while the engine is still alive, so callbacks from its teardown are never part of the
  // expected text.
  EXPECT_EQ(got, c.expected);
}

// Each expected string starts with the setup callbacks. Within a frame the phases run Start,
// Fixed, Update, Late and then the destruction point, and each phase visits all objects before the
// next phase begins.
const OrderCase kOrderCases[] = {
    {"ObjectMadeBeforeTheFirstFrame",
     [](Engine& e, Trace& t) { MakeProbe(e, t, "a"); }, 2,
     "a.Awake a.OnEnable | a.Start a.Fixed a.Update a.Late | a.Fixed a.Update a.Late"},
    {"CreatedInUpdateStartsOnTheNextFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       // A second probe shows that the running Update pass does not pick up newcomers: b still
       // updates after c is created, while c gets neither Update nor Late in that frame.
       MakeProbe(e, t, "b");
       a.onUpdate = [&e, &t](Probe& self) {
         // The count already includes the current call, so 1 means the first Update. Without the
         // guard another c would be made every frame.
         if (self.updates == 1) MakeProbe(e, t, "c");
       };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update c.Awake c.OnEnable b.Update a.Late b.Late"
     " | c.Start a.Fixed b.Fixed c.Fixed a.Update b.Update c.Update a.Late b.Late c.Late"},
    {"CreatedInStartStartsOnTheNextFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       // Start runs once per component, so this action needs no guard. Here c is created during
       // the Start phase itself and still waits for the next frame's Start.
       a.onStart = [&e, &t](Probe&) { MakeProbe(e, t, "c"); };
     },
     2,
     "a.Awake a.OnEnable | a.Start c.Awake c.OnEnable a.Fixed a.Update a.Late"
     " | c.Start a.Fixed c.Fixed a.Update c.Update a.Late c.Late"},
    {"DestroyedInUpdateGoesAtTheDestructionPoint",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       a.onUpdate = [&e, &b](Probe& self) {
         // Destroy during a frame only marks the object: b still gets its Update and Late, and its
         // OnDisable and OnDestroy come after all the Late calls.
         if (self.updates == 1) e.Destroy(b.gameObject());
       };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.Update a.Late b.Late b.OnDisable b.OnDestroy"
     " | a.Fixed a.Update a.Late"},
    {"DestroyImmediateInUpdateActsAtOnce",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       a.onUpdate = [&e, &b](Probe& self) {
         // Unlike Destroy, this runs b's OnDisable and OnDestroy inside a's Update, so b misses
         // its own Update and Late of the same frame.
         if (self.updates == 1) e.DestroyImmediate(b.gameObject());
       };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.OnDisable b.OnDestroy a.Late"
     " | a.Fixed a.Update a.Late"},
    {"DestroyingItselfInUpdate",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       MakeProbe(e, t, "b");
       // Needs no guard, as a is gone after its first Update. The pass must carry on to b although
       // the object it was visiting has been removed.
       a.onUpdate = [&e](Probe& self) { e.DestroyImmediate(self.gameObject()); };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update a.OnDisable a.OnDestroy b.Update b.Late"
     " | b.Fixed b.Update b.Late"},
    {"CreatedAndDestroyedInOneFrameNeverStarts",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       a.onUpdate = [&e, &t](Probe& self) {
         // c receives Awake, OnEnable, OnDisable and OnDestroy but no Start, because it is gone
         // before the next frame's Start phase.
         if (self.updates == 1) e.Destroy(MakeProbe(e, t, "c").gameObject());
       };
     },
     2,
     "a.Awake a.OnEnable"
     " | a.Start a.Fixed a.Update c.Awake c.OnEnable a.Late c.OnDisable c.OnDestroy"
     " | a.Fixed a.Update a.Late"},
    {"DestroyWithADelayWaitsScaledSeconds",
     [](Engine& e, Trace& t) { e.Destroy(MakeProbe(e, t, "a").gameObject(), 0.05f); }, 4,
     "a.Awake a.OnEnable | a.Start a.Fixed a.Update a.Late | a.Fixed a.Update a.Late"
     " | a.Fixed a.Update a.Late a.OnDisable a.OnDestroy |"},
    {"DestroyedInStartOfAnotherStillStartsThisFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       // The mark does not take b out of the current frame: it still starts and runs every phase
       // before the destruction point.
       a.onStart = [&e, &b](Probe&) { e.Destroy(b.gameObject()); };
     },
     1,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.Update a.Late b.Late b.OnDisable b.OnDestroy"},
    {"DisabledInUpdateMissesTheRestOfTheFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       Probe& b = MakeProbe(e, t, "b");
       // False in the first frame and true afterwards. In the second frame b is enabled again
       // during Update, so it gets OnEnable, Update and Late but has missed Fixed, and Start is
       // not repeated.
       a.onUpdate = [&b](Probe& self) { b.SetEnabled(self.updates != 1); };
     },
     2,
     "a.Awake a.OnEnable b.Awake b.OnEnable"
     " | a.Start b.Start a.Fixed b.Fixed a.Update b.OnDisable a.Late"
     " | a.Fixed a.Update b.OnEnable b.Update a.Late b.Late"},
    {"ComponentAddedInUpdateStartsOnTheNextFrame",
     [](Engine& e, Trace& t) {
       Probe& a = MakeProbe(e, t, "a");
       a.onUpdate = [&t](Probe& self) {
         // Awake and OnEnable run at once, inside a's Update. In the next frame a2.Start comes
         // before a.Fixed, so a2 has started before it joins the other phases.
         if (self.updates == 1) self.gameObject().AddComponent<Probe>(t, "a2");
       };
     },
     2,
     "a.Awake a.OnEnable | a.Start a.Fixed a.Update a2.Awake a2.OnEnable a.Late"
     " | a2.Start a.Fixed a2.Fixed a.Update a2.Update a.Late a2.Late"},
    {"OnDisableThenOnDestroyAcrossAHierarchy",
     [](Engine& e, Trace& t) {
       e.CreateObject("p", [&](GameObject& p) {
         Probe& pp = p.AddComponent<Probe>(t, "p");
         GameObject& c = e.CreateObject("c");
         c.AddComponent<Probe>(t, "c");
         c.transform().SetParent(&p.transform());
         // Destroying the parent takes the child along. OnDisable runs over the whole hierarchy
         // first and OnDestroy follows in a second pass, parent before child in both.
         pp.onUpdate = [&e](Probe& self) { e.Destroy(self.gameObject()); };
       });
     },
     2,
     "p.Awake p.OnEnable c.Awake c.OnEnable"
     " | p.Start c.Start p.Fixed c.Fixed p.Update c.Update p.Late c.Late"
     " p.OnDisable c.OnDisable p.OnDestroy c.OnDestroy |"},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Engine, CallbackOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests
