// Handles to scene objects and components read as empty once destroyed.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/common/engine_fixture.h"
#include "tests/platform/engine/probe.h"

namespace tests {
namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Handle;

// Follows handles through the ways an object or component can die and checks when they turn empty.
// Destruction requested inside a frame leaves handles valid until that frame's destruction point,
// while outside a frame it takes effect before the call returns. Values seen in the middle of a
// frame are copied into flags by the probe callbacks and checked after the step. Handles to
// siblings and to the owning object are covered too.
TEST(Handle, EmptyByDefault) {
  Handle<GameObject> h;
  EXPECT_FALSE(h);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_TRUE(h == nullptr);
}

TEST(Handle, ReadsEmptyFromTheDestructionPointOn) {
  Trace trace;
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  Handle<GameObject> object(a.gameObject());
  Handle<Probe> probe(a);
  Handle<Component> base(probe);  // converts to a base
  // Both are set inside callbacks, since after the step the handles are already empty and could
  // not show what they read earlier.
  bool aliveDuringUpdate = false, aliveInOnDestroy = false;
  a.onUpdate = [&](Probe& self) {
    engine.Destroy(self.gameObject());
    aliveDuringUpdate = static_cast<bool>(object);
  };
  a.onDestroy = [&](Probe&) { aliveInOnDestroy = static_cast<bool>(probe); };
  engine.Step(kFrame);
  EXPECT_TRUE(aliveDuringUpdate) << "destruction waits for the frame's destruction point";
  EXPECT_TRUE(aliveInOnDestroy) << "OnDestroy still sees itself";
  EXPECT_FALSE(object);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(base);
  // Member access on an empty handle yields null, so callers must test the handle before using it.
  EXPECT_EQ(probe.operator->(), nullptr);
  engine.Step(kFrame);  // the memory is freed; the handles stay empty
  EXPECT_FALSE(object);
}

TEST(Handle, TableOfWaysToDie) {
  struct Case {
    const char* name;
    // Run with no frame in progress. The handles are checked right after it with no further step,
    // so each way must have finished destroying by the time it returns.
    std::function<void(Engine&, Probe&)> kill;
  } cases[] = {
      {"Destroy outside a frame", [](Engine& e, Probe& p) { e.Destroy(p.gameObject()); }},
      {"DestroyImmediate", [](Engine& e, Probe& p) { e.DestroyImmediate(p.gameObject()); }},
      {"destroying the parent",
       [](Engine& e, Probe& p) {
         GameObject& parent = e.CreateObject("parent");
         // The handles refer to the child alone; they must empty although only its parent is
         // destroyed.
         p.transform().SetParent(&parent.transform());
         e.Destroy(parent);
       }},
      {"a delayed destroy", [](Engine& e, Probe& p) {
         e.Destroy(p.gameObject(), 0.1f);
         // Five frames bring the clock to the 0.1 s delay, and the object goes at the end of the
         // last one.
         Frames(e, 5);
       }},
      {"a scene load", [](Engine& e, Probe&) { e.LoadScene("Other"); }},
  };
  for (const auto& c : cases) {
    Trace trace;
    Engine engine;
    // Registered for every case, though only the scene load uses it. The empty builder means
    // nothing replaces the objects that are dropped.
    engine.RegisterScene("Other", [](Engine&) {});
    Probe& p = MakeProbe(engine, trace, "p");
    Handle<GameObject> object(p.gameObject());
    Handle<Probe> probe(p);
    c.kill(engine, p);
    EXPECT_FALSE(object) << c.name;
    EXPECT_FALSE(probe) << c.name;
  }
}

TEST(Handle, DestroyingAComponentLeavesItsObject) {
  Trace trace;
  Engine engine;
  Probe& p = MakeProbe(engine, trace, "p");
  // A sibling on the same object, to show that destroying one component neither empties handles to
  // the others nor stops their updates.
  Counter& other = p.gameObject().AddComponent<Counter>();
  Handle<Probe> probe(p);
  Handle<Counter> counter(other);
  Handle<GameObject> object(p.gameObject());
  engine.Destroy(p);
  EXPECT_FALSE(probe);
  EXPECT_TRUE(counter);
  EXPECT_TRUE(object);
  // Lookup by type no longer finds the destroyed component, even though the object lives on.
  EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
  engine.Step(kFrame);
  EXPECT_EQ(other.updates, 1);
}

TEST(Handle, EqualityFollowsTheObject) {
  Trace trace;
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  Probe& b = MakeProbe(engine, trace, "b");
  // Handles can be made from a reference or a pointer; both forms compare equal when they name the
  // same component.
  Handle<Probe> ha(a), ha2(&a), hb(b);
  EXPECT_TRUE(ha == ha2);
  EXPECT_FALSE(ha == hb);
  EXPECT_TRUE(ha == &a);
  engine.Destroy(a.gameObject());
  engine.Destroy(b.gameObject());
  // The two named different probes before, so equality says which object is meant only while that
  // object is alive.
  EXPECT_TRUE(ha == hb) << "two empty handles are equal";
}

TEST(Handle, DestroyRequestedShowsBeforeTheDestructionPoint) {
  Trace trace;
  Engine engine;
  Probe& a = MakeProbe(engine, trace, "a");
  bool requested = false;
  a.onUpdate = [&](Probe& self) {
    engine.Destroy(self.gameObject());
    // Read during the same Update as the request, when the object still exists, and kept in a
    // local because the object is gone after the step.
    requested = self.gameObject().destroyRequested();
  };
  engine.Step(kFrame);
  EXPECT_TRUE(requested);
}

}  // namespace
}  // namespace tests
