#include "game/scenes/main/world.h"

#include <optional>
#include <string>
#include <utility>

#include "game/enemies/obstacle_spawn.h"
#include "game/enemies/plot.h"
#include "game/enemies/world_manager.h"
#include "game/enemies/world_speed.h"
#include "game/enemies/world_speed_manager.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/main/in_play_field.h"
#include "game/scenes/main/world_look.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/resources/resources.h"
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
  MaterialPtr sea, foam, sand, dune, prop;
};

// A scrolling piece is turned to face -Z so that scrolling carries it toward
// the player; its content hangs under a child turned back, so it is laid out
// in world directions.
GameObject& Content(GameObject& piece) { return Child(piece, "Content", {0, 0, 0}, {0, 180, 0}); }

// One slice of the road, `length` long from its origin forward: the sea with
// its foam, and the shores with their dunes where the look has them.
void BuildPlotContent(GameObject& plot, const WorldLookData& look, const PlotScatterFields& f, const Paints& p,
                      float length, int index) {
  GameObject& c = Content(plot);
  Part(c, "Sea", Meshes::Plane(f.seaSubdivisions), p.sea, {0, 0, length / 2}, {look.seaWidth / 10, 1, length / 10});
  Scatter rng(static_cast<uint32_t>(index + f.seed));
  // Streaks of foam show the sea going by; most lie near the lanes.
  for (int i = 0; i < f.foamCount; ++i) {
    const float reach = i % f.foamFarEvery == 0 ? look.shoreX * f.foamFarReach : f.foamNearReach;
    // One draw per statement: a call's arguments are evaluated in an order
    // each compiler picks. This is the order the desktop build always had.
    const float yaw = rng.Next(-f.foamTurn, f.foamTurn);
    const float width = rng.Next(f.foamWidth.x, f.foamWidth.y);
    const float streak = rng.Next(f.foamLength.x, f.foamLength.y);
    const float x = rng.Next(-reach, reach);
    const float z = rng.Next(0, length);
    Part(c, "Foam", Meshes::Box(), p.foam, {x, f.foamHeight, z}, {width, f.foamThickness, streak}, {0, yaw, 0});
  }
  if (!look.shores) return;
  const float bank = look.seaWidth / 2 - look.shoreX;
  for (float side : {-1.0f, 1.0f}) {
    Part(c, "Sand", Meshes::Box(), p.sand, {side * (look.shoreX + bank / 2), f.sandHeight, length / 2},
         {bank, f.sandThickness, length});
    for (int i = 0; i < f.dunesPerSide; ++i) {
      const float x = side * (look.shoreX + rng.Next(f.duneOffset.x, f.duneOffset.y));
      const float w = rng.Next(f.duneWidth.x, f.duneWidth.y);
      // Low, so that the far shores stay under the skyline.
      const float h = rng.Next(f.duneRise.x, f.duneRise.y);
      const float z = rng.Next(0, length);
      Part(c, "Dune", Meshes::Sphere(f.duneSegments), p.dune, {x, f.duneHeight, z}, {w, h, w * f.duneStretch});
    }
    const float x = side * (look.shoreX + rng.Next(f.scrubOffset.x, f.scrubOffset.y));
    const float z = rng.Next(0, length);
    Part(c, "Scrub", Meshes::Sphere(f.scrubSegments), p.prop, {x, f.scrubHeight, z}, f.scrubSize);
  }
}

// The plots stand at the scene's root, where moving them each frame is
// cheapest; the world look shows them.
void BuildPlotRow(platform::Engine& engine, WorldLook& world, const platform::SceneValues& values,
                  const std::string& name, const Paints& p) {
  const WorldLookData& look = world.look;
  PlotFields plot;
  platform::SceneValues::Apply(values.Section("Plot"), plot);
  const float reset = plot.positionToReset;
  const float length = plot.positionOffset;
  PlotRowFields row;
  platform::SceneValues::Apply(values.Section("PlotRow"), row);
  const int count = row.count;
  PlotScatterFields scatter;
  platform::SceneValues::Apply(values.Section("PlotScatter"), scatter);
  const float firstZ = row.firstZ;
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.CreateObject(name + " Plot " + std::to_string(i));
    o.transform().SetPosition({0, 0, firstZ + length * static_cast<float>(i)});
    o.transform().SetEulerAngles({0, 180, 0});
    auto& moving = o.AddComponent<Plot>();
    moving.positionToReset = reset;
    moving.positionOffset = length;
    moving.isLast = i == count - 1;
    BuildPlotContent(o, look, scatter, p, length, i);
    o.SetActive(false);
    world.parts.push_back(o);
  }
}

// A cluster of rocks across the stream (models/rocks_<kind>). The first
// "Near Rocks" stand near the lanes: they can shield what lies behind them
// from the gun, and boats steer round them; the others only show the stream
// going by. Each is placed straight under the turned mover (x and z
// mirrored), so that the collider's pose is quick to follow.
platform::Prefab RockCluster(int kind, const Model& model, const RockClusterFields& f, float navMinZ,
                             float navMaxZ) {
  return platform::Prefab("Rocks " + std::to_string(kind), [=](GameObject& o) {
    GameObject& mover = Child(o, "Mover", {0, 0, 0}, {0, 180, 0});
    mover.AddComponent<WorldSpeed>();
    // Shootable from the player's side of the lanes to beyond the boats;
    // steered round only over the sea the boats drive on.
    auto& shield = mover.AddComponent<InPlayField>();
    shield.minZ = f.shieldMinZ;
    shield.maxZ = f.shieldMaxZ;
    auto& steer = mover.AddComponent<InPlayField>();
    steer.minZ = navMinZ;
    steer.maxZ = navMaxZ;
    const int near = static_cast<int>(model.AnchorNumber("Near Rocks"));
    int placed = 0;
    model.Build(mover, [&](std::string_view, GameObject& r, bool done) {
      if (done || placed++ >= near) return;
      shield.parts.push_back(MakeShieldingRock(r));
      auto& obstacle = r.AddComponent<platform::NavMeshObstacle>();
      obstacle.radius = f.obstacleRadius;
      obstacle.height = f.obstacleHeight;
      steer.parts.push_back(obstacle);
    });
  });
}

// The sea the boats drive on, fixed under the play field while the plots
// scroll past.
// Returns the span of Z it covers.
platform::Vec2 BuildSeaNavigation(platform::Engine& engine, const platform::SceneValues& values) {
  SeaNavigationFields sea;
  platform::SceneValues::Apply(values.Section("SeaNavigation"), sea);
  const Vec3 center = sea.center;
  const platform::Vec2 size = sea.size;
  engine.CreateObject("Sea Navigation", [&](GameObject& o) {
    o.transform().SetPosition(center);
    auto& surface = o.AddComponent<platform::NavMeshSurface>();
    surface.size = size;
    surface.agentRadius = sea.agentRadius;
    surface.cellSize = sea.cellSize;
  });
  return {center.z - size.y / 2, center.z + size.y / 2};
}

void BuildObstacles(platform::Engine& engine, const platform::SceneValues& values, const WorldLookData& look,
                    const std::string& world, platform::Vec2 sea) {
  ObstacleRowFields layout;
  platform::SceneValues::Apply(values.Section("ObstacleRow"), layout);
  engine.CreateObject("ObstacleSpawn", [&](GameObject& o) {
    o.transform().SetPosition(layout.position);
    auto& spawn = o.AddComponent<ObstacleSpawn>();
    platform::SceneValues::Apply(values.Section("ObstacleSpawn"), static_cast<ObstacleSpawnFields&>(spawn));
    RockClusterFields rocks;
    platform::SceneValues::Apply(values.Section("RockCluster"), rocks);
    for (int kind = 0; platform::Resources::Exists("models/rocks_" + std::to_string(kind)); ++kind)
      spawn.obstacles.push_back(RockCluster(
          kind, Model::Load("rocks_" + std::to_string(kind), world, {{"rock", look.rock}}), rocks, sea.x, sea.y));
  });
}

}  // namespace

void BuildWorld(platform::Engine& engine, const platform::SceneValues& values, platform::Light& sun) {
  engine.CreateObject("WorldSpeedManager", [&](GameObject& o) {
    auto& manager = o.AddComponent<WorldSpeedManager>();
    platform::SceneValues::Apply(values.Section("WorldSpeedManager"), static_cast<WorldSpeedFields&>(manager));
  });

  std::optional<std::pair<WorldLookData, std::string>> obstacleLook;
  std::vector<platform::Handle<GameObject>> worlds;
  std::vector<MaterialPtr> skies;
  for (World w : kWorlds) {
    const WorldLookData look = LoadWorldLook(values, w);
    const std::string name(WorldLookSection(w));
    const Paints paints{MakeMaterial(look.sea, Shading::Lit, name + " Sea"),
                        MakeMaterial(look.foam, Shading::Lit, name + " Foam"),
                        MakeMaterial(look.sand, Shading::Lit, name + " Sand"),
                        MakeMaterial(look.dune, Shading::Lit, name + " Dune"),
                        MakeMaterial(look.prop, Shading::Lit, name + " Prop")};
    if (!obstacleLook) obstacleLook.emplace(look, name);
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
  BuildObstacles(engine, values, obstacleLook->first, obstacleLook->second, sea);
}

}  // namespace tarnfell
