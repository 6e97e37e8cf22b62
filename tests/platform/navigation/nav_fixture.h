/*
 * Builds small navigation scenes and runs them frame by frame. A test makes an Engine, lays a sea,
 * adds agents and rocks, and then steps the engine, measuring positions in plan between frames.
 * The builders return references to components on objects created in that engine, so these must
 * not be used once the object or the engine is gone. Settings not passed as arguments keep their
 * defaults until the test changes them through the reference.
 */
#pragma once
// A flat sea with agents and rocks on it, for the navigation tests.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/common/engine_fixture.h"

namespace tests::nav {

using platform::Engine;
using platform::GameObject;
using platform::NavMeshAgent;
using platform::NavMeshObstacle;
using platform::NavMeshSurface;
using platform::Vec3;

// Leaves out y, so a difference in height between the mesh and a target does not count.
inline float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

inline void ExpectPosition(const NavMeshAgent& a, const Vec3& p) {
  EXPECT_LT(FlatDistance(a.transform().position(), p), 1e-3f) << a.gameObject().name();
}

// A sea of `size` x `size` at y = 0 around the origin.
inline NavMeshSurface& Sea(Engine& engine, float size = 40) {
  // Filled in by the callback, which CreateObject has to run before it returns for the dereference
  // below to be valid.
  NavMeshSurface* s = nullptr;
  engine.CreateObject("sea", [&](GameObject& o) {
    s = &o.AddComponent<NavMeshSurface>();
    s->size = {size, size};
  });
  return *s;
}

// A lower priority number marks a more important agent; the shortcut tests give 0 to those that
// others must make way for.
inline NavMeshAgent& Agent(Engine& engine, const std::string& name, const Vec3& at, int priority = 50) {
  NavMeshAgent* a = nullptr;
  engine.CreateObject(name, [&](GameObject& o) {
    o.transform().SetPosition(at);
    a = &o.AddComponent<NavMeshAgent>();
    a->avoidancePriority = priority;
  });
  return *a;
}

inline NavMeshObstacle& Rock(Engine& engine, const Vec3& at, bool carve, float radius = 1.5f) {
  NavMeshObstacle* r = nullptr;
  engine.CreateObject("rock", [&](GameObject& o) {
    o.transform().SetPosition(at);
    r = &o.AddComponent<NavMeshObstacle>();
    r->carve = carve;
    r->radius = radius;
  });
  return *r;
}

// Steps `frames` frames, calling `each` after every one.
inline void Steps(Engine& engine, int frames, const std::function<void()>& each = {}) {
  for (int i = 0; i < frames; ++i) {
    engine.Step(kFrame);
    // The default `each` is an empty std::function, and calling that would throw.
    if (each) each();
  }
}

}  // namespace tests::nav
