// The navigation mesh: when it is built, what it is built from, what is cut
// out of it, and what a failed build says.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/render/mesh_renderer.h"
#include "tests/common/engine_fixture.h"

namespace tests {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::NavMeshAgent;
using platform::NavMeshObstacle;
using platform::NavMeshSurface;
using platform::Vec3;
namespace NavMesh = platform::NavMesh;

// Whether the mesh covers the point (in plan).
bool OnMesh(const Vec3& p) {
  Vec3 hit;
  return NavMesh::SamplePosition(p, 1.0f, hit) && std::hypot(hit.x - p.x, hit.z - p.z) < 0.05f;
}

TEST(NavMesh, BuiltWhenTheSceneIsBuilt) {
  Engine engine;
  // Set from inside the sceneLoaded handler, so it records whether the mesh could already be
  // queried at that moment, not merely after LoadScene returned.
  bool builtBeforeHandlers = false;
  engine.RegisterScene("Sea", [](Engine& e) {
    e.CreateObject("sea", [](GameObject& o) { o.AddComponent<NavMeshSurface>().size = {20, 20}; });
  });
  engine.sceneLoaded.Add(&builtBeforeHandlers, [&](platform::Scene, platform::LoadSceneMode) {
    Vec3 hit;
    builtBeforeHandlers = NavMesh::SamplePosition({1, 0.5f, 1}, 1, hit);
  });
  engine.LoadScene("Sea");
  EXPECT_TRUE(builtBeforeHandlers);
  EXPECT_TRUE(NavMesh::IsBuilt());
}

TEST(NavMesh, SurfacesByRectangleOrMeshMovedScaledAndTurned) {
  struct Case {
    const char* name;
    bool useMesh;
    Vec3 position, scale;
    float yaw;
    Vec3 inside, outside;
  };
  // The unscaled rectangle reaches 10 from its centre, so 9 is inside and 11 is beyond the 0.5
  // search distance. Scaling by 2 and 0.5 gives half sizes of 20 and 5, which puts x = 18 inside
  // and z = 7 outside. The turned plane has a half side of 15 and corners about 21.2 out along the
  // axes: (0, 20) is inside, while (14, 14) lies about 19.8 out, across the middle of a side.
  // Without the turn those two answers would swap.
  const Case cases[] = {
      {"rectangle", false, {0, 0, 0}, {1, 1, 1}, 0, {9, 0, 9}, {11, 0, 0}},
      {"raised and moved", false, {30, 2, 0}, {1, 1, 1}, 0, {38, 2, 0}, {18, 2, 0}},
      {"scaled", false, {0, 0, 0}, {2, 1, 0.5f}, 0, {18, 0, 0}, {0, 0, 7}},
      // The plane mesh is 10 x 10; scaled by 3 and turned 45 degrees.
      {"turned mesh", true, {0, 0, 0}, {3, 1, 3}, 45, {0, 0, 20}, {14, 0, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.CreateObject("sea", [&](GameObject& o) {
      o.transform().SetPosition(c.position);
      o.transform().SetLocalScale(c.scale);
      o.transform().SetEulerAngles({0, c.yaw, 0});
      // In the mesh case `size` is left alone, and the walkable shape has to come from the
      // renderer's mesh.
      if (c.useMesh) o.AddComponent<platform::MeshRenderer>().mesh = platform::Meshes::Plane();
      NavMeshSurface& s = o.AddComponent<NavMeshSurface>();
      if (!c.useMesh) s.size = {20, 20};
    });
    Vec3 hit;
    ASSERT_TRUE(NavMesh::SamplePosition(c.inside, 0.5f, hit));
    EXPECT_NEAR(hit.y, c.inside.y, 0.25f);
    // The search distance is kept at 0.5 so that a point outside is not answered with the nearest
    // edge.
    EXPECT_FALSE(NavMesh::SamplePosition(c.outside, 0.5f, hit));
  }
}

TEST(NavMesh, CarvingCutsTheObstacleAndTheAgentsClearanceOut) {
  Engine engine;
  engine.CreateObject("sea", [](GameObject& o) { o.AddComponent<NavMeshSurface>().size = {20, 20}; });
  NavMeshObstacle* rock = nullptr;
  engine.CreateObject("rock", [&](GameObject& o) {
    rock = &o.AddComponent<NavMeshObstacle>();
    rock->radius = 2;
    rock->carve = true;
  });
  // No frame has run and Build was not called, so the query itself must already see a mesh with
  // the rock cut out.
  EXPECT_FALSE(OnMesh({0, 0, 0}));
  EXPECT_FALSE(OnMesh({2.3f, 0, 0}));  // within radius + agent radius
  EXPECT_TRUE(OnMesh({3.0f, 0, 0}));

  // Moving a carving obstacle cuts it anew at the next step.
  rock->transform().SetPosition({6, 0, 0});
  Frames(engine, 1);
  // The old hole has to close as well; cutting at the new place alone would leave the origin
  // uncovered.
  EXPECT_TRUE(OnMesh({0, 0, 0}));
  EXPECT_FALSE(OnMesh({6, 0, 0}));

  // A non-carving obstacle leaves the mesh whole.
  rock->carve = false;
  Frames(engine, 1);
  EXPECT_TRUE(OnMesh({6, 0, 0}));
}

TEST(NavMesh, AgentsKeepTheirDestinationsAcrossARebuild) {
  Engine engine;
  engine.CreateObject("sea", [](GameObject& o) { o.AddComponent<NavMeshSurface>().size = {40, 40}; });
  NavMeshAgent* a = nullptr;
  engine.CreateObject("boat", [&](GameObject& o) {
    o.transform().SetPosition({0, 0, -10});
    a = &o.AddComponent<NavMeshAgent>();
  });
  // The destination is given only once, so reaching it at the end shows that it outlived the
  // rebuild.
  a->SetDestination({0, 0, 10});
  // Lets the boat get under way on the whole mesh before the rock is cut out ahead of it.
  Frames(engine, 50);
  // A rock appears on its way.
  engine.CreateObject("rock", [](GameObject& o) {
    o.transform().SetPosition({0, 0, 3});
    auto& r = o.AddComponent<NavMeshObstacle>();
    r.radius = 2;
    r.carve = true;
  });
  float closest = 1e9f;
  for (int i = 0; i < 500; ++i) {
    engine.Step(kFrame);
    const Vec3 p = a->transform().position();
    // Distance in plan from the rock's centre at (0, 3), taken after each step, so a brief cut
    // across the corner is caught too.
    closest = std::min(closest, std::hypot(p.x, p.z - 3));
  }
  // The rock's radius is 2, so 2.4 demands most of the agent's own clearance on top of it.
  EXPECT_GE(closest, 2.4f);
  EXPECT_LT(std::hypot(a->transform().position().x, a->transform().position().z - 10), 0.3f);
}

TEST(NavMesh, AFailedBuildNamesWhatWasWrong) {
  struct Case {
    const char* name;
    float size, agentRadius, cellSize;
    const char* says;
  };
  // Each row spoils one setting: a surface of size 0 offers no geometry, an agent radius of 5 eats
  // up a 2 x 2 sea that reaches only 1 from its centre, and a cell size of 0 cannot divide
  // anything.
  const Case cases[] = {
      {"nothing walkable", 0, 0.5f, 0.25f, "no walkable geometry"},
      {"radius too large", 2, 5.0f, 0.25f, "nothing is walkable"},
      {"bad cell size", 10, 0.5f, 0, "cellSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened before the engine, so it captures whatever is logged from the engine's construction
    // on.
    platform::CapturingLog log;
    Engine engine;
    engine.CreateObject("sea", [&](GameObject& o) {
      auto& s = o.AddComponent<NavMeshSurface>();
      s.size = {c.size, c.size};
      // The settings are made inside the creation callback, so they are in place before the
      // explicit Build below.
      s.agentRadius = c.agentRadius;
      s.cellSize = c.cellSize;
    });
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, std::string("Navigation mesh not built: ") + c.says))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
    Frames(engine, 2);  // and the frame goes on
  }
}

}  // namespace
}  // namespace tests
