#include "game/scenes/main/world.h"

#include <string>

#include "game/enemies/obstacle_spawn.h"
#include "game/enemies/plot.h"
#include "game/enemies/world_manager.h"
#include "game/enemies/world_speed.h"
#include "game/enemies/world_speed_manager.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/main/in_play_field.h"
#include "game/scenes/main/world_look.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::MakeMaterial;
using platform::MaterialPtr;
using platform::Shading;
using platform::Vec3;
namespace Meshes = platform::Meshes;

constexpr World kWorlds[] = {World::Desert};

// Scattered props that look the same on every run: a small fixed generator.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float Next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t state_;
};

struct Paints {
  MaterialPtr sea, foam, sand, dune, rock, prop;
};

// A scrolling piece is turned to face -Z so that scrolling carries it toward
// the player; its content hangs under a child turned back, so it is laid out
// in world directions.
GameObject& Content(GameObject& piece) { return Child(piece, "Content", {0, 0, 0}, {0, 180, 0}); }

// One slice of the road, `length` long from its origin forward: the sea with
// its foam, and the shores with their dunes where the look has them.
void BuildPlotContent(GameObject& plot, const WorldLookData& look, const Paints& p, float length, int index) {
  GameObject& c = Content(plot);
  Part(c, "Sea", Meshes::Plane(4), p.sea, {0, 0, length / 2}, {look.seaWidth / 10, 1, length / 10});
  Scatter rng(static_cast<uint32_t>(index) + 7);
  // Streaks of foam show the sea going by; most lie near the lanes.
  for (int i = 0; i < 12; ++i) {
    const float reach = i % 4 == 0 ? look.shoreX * 0.9f : 60.0f;
    // One draw per statement: a call's arguments are evaluated in an order
    // each compiler picks. This is the order the desktop build always had.
    const float yaw = rng.Next(-6, 6);
    const float width = rng.Next(0.5f, 1.2f);
    const float streak = rng.Next(5, 16);
    const float x = rng.Next(-reach, reach);
    const float z = rng.Next(0, length);
    Part(c, "Foam", Meshes::Box(), p.foam, {x, 0.03f, z}, {width, 0.02f, streak}, {0, yaw, 0});
  }
  if (!look.shores) return;
  const float bank = look.seaWidth / 2 - look.shoreX;
  for (float side : {-1.0f, 1.0f}) {
    Part(c, "Sand", Meshes::Box(), p.sand, {side * (look.shoreX + bank / 2), 0.4f, length / 2}, {bank, 1.0f, length});
    for (int i = 0; i < 2; ++i) {
      const float x = side * (look.shoreX + rng.Next(20, 200));
      const float w = rng.Next(30, 70);
      // Low, so that the far shores stay under the skyline.
      const float h = rng.Next(3, 6);
      const float z = rng.Next(0, length);
      Part(c, "Dune", Meshes::Sphere(12), p.dune, {x, 0.5f, z}, {w, h, w * 1.4f});
    }
    const float x = side * (look.shoreX + rng.Next(4, 30));
    const float z = rng.Next(0, length);
    Part(c, "Scrub", Meshes::Sphere(8), p.prop, {x, 0.9f, z}, {5.0f, 1.6f, 4.0f});
  }
}

// The plots stand at the scene's root, where moving them each frame is
// cheapest; the world look shows them.
void BuildPlotRow(platform::Engine& engine, WorldLook& world, const platform::SceneValues& values,
                  const std::string& name, const Paints& p) {
  const WorldLookData& look = world.look;
  const platform::SceneSection plotValues = values.Section("Plot");
  const float reset = plotValues.Get("positionToReset", -200.0f);
  const float length = plotValues.Get("positionOffset", 100.0f);
  const platform::SceneSection row = values.Section("PlotRow");
  const int count = row.Get("count", 7);
  const float firstZ = row.Get("firstZ", -200.0f);
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.CreateObject(name + " Plot " + std::to_string(i));
    o.transform().SetPosition({0, 0, firstZ + length * static_cast<float>(i)});
    o.transform().SetEulerAngles({0, 180, 0});
    auto& plot = o.AddComponent<Plot>();
    plot.positionToReset = reset;
    plot.positionOffset = length;
    plot.isLast = i == count - 1;
    BuildPlotContent(o, look, p, length, i);
    o.SetActive(false);
    world.parts.push_back(o);
  }
}

// A cluster of rocks across the stream. Those near the lanes can shield
// what lies behind them from the gun, and boats steer round them; those
// farther out only show the stream going by.
platform::Prefab RockCluster(int kind, MaterialPtr rock, float navMinZ, float navMaxZ) {
  return platform::Prefab("Rocks " + std::to_string(kind), [=](GameObject& o) {
    GameObject& mover = Child(o, "Mover", {0, 0, 0}, {0, 180, 0});
    mover.AddComponent<WorldSpeed>();
    // Shootable from the player's side of the lanes to beyond the boats;
    // steered round only over the sea the boats drive on.
    auto& shield = mover.AddComponent<InPlayField>();
    shield.minZ = -10;
    shield.maxZ = 140;
    auto& steer = mover.AddComponent<InPlayField>();
    steer.minZ = navMinZ;
    steer.maxZ = navMaxZ;
    Scatter rng(static_cast<uint32_t>(kind) + 101);
    const int nearRocks[] = {1, 2, 1}, farRocks[] = {2, 1, 2};
    const int count = nearRocks[kind % 3] + farRocks[kind % 3];
    for (int i = 0; i < count; ++i) {
      const bool near = i < nearRocks[kind % 3];
      const float side = (i + kind) % 2 == 0 ? -1.0f : 1.0f;
      const float x = side * (near ? rng.Next(12, 30) : rng.Next(40, 80));
      const float h = rng.Next(4, 10);
      const float w = rng.Next(3, 7);
      // Placed straight under the turned mover (x and z mirrored), so that
      // the collider's pose is quick to follow.
      // One draw per statement, in the desktop build's order (see the foam).
      const float yaw = rng.Next(0, 360);
      const float z = rng.Next(-10, 10);
      GameObject& r = Part(mover, "Rock", Meshes::Cone(9), rock, {-x, h / 2 - 0.6f, -z}, {w, h, w * 0.8f}, {0, yaw, 0});
      if (!near) continue;
      shield.parts.push_back(MakeShieldingRock(r));
      auto& obstacle = r.AddComponent<platform::NavMeshObstacle>();
      obstacle.radius = 0.5f;
      obstacle.height = 1;
      steer.parts.push_back(obstacle);
    }
  });
}

// The sea the boats drive on, fixed under the play field while the plots
// scroll past.
// Returns the span of Z it covers.
platform::Vec2 BuildSeaNavigation(platform::Engine& engine, const platform::SceneValues& values) {
  const platform::SceneSection s = values.Section("SeaNavigation");
  const Vec3 center = s.Get("center", Vec3(0, 0, 70));
  const platform::Vec2 size = s.Get("size", platform::Vec2(150, 110));
  engine.CreateObject("Sea Navigation", [&](GameObject& o) {
    o.transform().SetPosition(center);
    auto& surface = o.AddComponent<platform::NavMeshSurface>();
    surface.size = size;
    surface.agentRadius = s.Get("agentRadius", 1.5f);
    surface.cellSize = s.Get("cellSize", 0.5f);
  });
  return {center.z - size.y / 2, center.z + size.y / 2};
}

void BuildObstacles(platform::Engine& engine, const platform::SceneValues& values, MaterialPtr rock,
                    platform::Vec2 sea) {
  const platform::SceneSection layout = values.Section("ObstacleRow");
  engine.CreateObject("ObstacleSpawn", [&](GameObject& o) {
    o.transform().SetPosition(layout.Get("position", Vec3(0, 0, 330)));
    auto& spawn = o.AddComponent<ObstacleSpawn>();
    platform::SceneValues::Apply(values.Section("ObstacleSpawn"), static_cast<ObstacleSpawnFields&>(spawn));
    for (int kind = 0; kind < 3; ++kind) spawn.obstacles.push_back(RockCluster(kind, rock, sea.x, sea.y));
  });
}

}  // namespace

void BuildWorld(platform::Engine& engine, const platform::SceneValues& values, platform::Light& sun) {
  engine.CreateObject("WorldSpeedManager", [&](GameObject& o) {
    auto& manager = o.AddComponent<WorldSpeedManager>();
    platform::SceneValues::Apply(values.Section("WorldSpeedManager"), static_cast<WorldSpeedFields&>(manager));
  });

  MaterialPtr obstacleRock;
  std::vector<platform::Handle<GameObject>> worlds;
  std::vector<MaterialPtr> skies;
  for (World w : kWorlds) {
    const WorldLookData look = LoadWorldLook(values, w);
    const std::string name(WorldLookSection(w));
    const Paints paints{MakeMaterial(look.sea, Shading::Lit, name + " Sea"),
                        MakeMaterial(look.foam, Shading::Lit, name + " Foam"),
                        MakeMaterial(look.sand, Shading::Lit, name + " Sand"),
                        MakeMaterial(look.dune, Shading::Lit, name + " Dune"),
                        MakeMaterial(look.rock, Shading::Lit, name + " Rock"),
                        MakeMaterial(look.prop, Shading::Lit, name + " Prop")};
    if (!obstacleRock) obstacleRock = paints.rock;
    GameObject& world = engine.CreateObject(name, [&](GameObject& o) {
      // Shown by the manager once the level's world is known.
      o.SetActive(false);
      auto& apply = o.AddComponent<WorldLook>();
      apply.look = look;
      apply.sun = sun;
      BuildPlotRow(engine, apply, values, name, paints);
    });
    worlds.push_back(world);
    auto sky = MakeMaterial(look.skyZenith, Shading::Sky, name + " Sky");
    sky->secondaryColor = look.skyHorizon;
    skies.push_back(sky);
  }
  engine.CreateObject("World", [&](GameObject& o) {
    auto& manager = o.AddComponent<WorldManager>();
    manager.worldObject = worlds;
    manager.skyboxMat = skies;
  });
  const platform::Vec2 sea = BuildSeaNavigation(engine, values);
  BuildObstacles(engine, values, obstacleRock, sea);
}

}  // namespace tarnfell
