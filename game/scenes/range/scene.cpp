#include "game/scenes/main/enemy_values.h"
#include "game/scenes/range/scene.h"

#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_part.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/scenes/main/player_rig.h"
#include "game/scenes/main/reticle.h"
#include "game/scenes/main/look.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Vec3;
namespace Meshes = platform::Meshes;

// A target that soaks up every hit.
class RangeTarget : public EnemyAI {
 public:
  void Die() override { health = maxHealth; }
};

void Target(platform::Engine& engine, int layer, const Vec3& at) {
  engine.CreateObject("Target", [&](GameObject& o) {
    o.transform().SetPosition(at);
    auto& target = o.AddComponent<RangeTarget>();
    target.health = 1000000;
    target.explosionFXName = "Explosion";
    const auto hull = platform::MakeMaterial({0.55f, 0.52f, 0.46f}, platform::Shading::Lit, "Target Hull");
    const auto ring = platform::MakeMaterial({0.85f, 0.2f, 0.15f}, platform::Shading::Lit, "Target Ring");
    const auto white = platform::MakeMaterial({0.95f, 0.95f, 0.9f}, platform::Shading::Lit, "Target Face");
    Part(o, "Barge", Meshes::Box(), hull, {0, 0.4f, 0}, {6, 0.8f, 3});
    Part(o, "Board", Meshes::Cylinder(24), white, {0, 2.6f, -1.0f}, {3.6f, 0.1f, 3.6f}, {90, 0, 0});
    Part(o, "Bull", Meshes::Cylinder(24), ring, {0, 2.6f, -1.06f}, {1.4f, 0.1f, 1.4f}, {90, 0, 0});
    GameObject& zone = Child(o, "Hit Zone", {0, 1.6f, 0});
    zone.SetLayer(layer);
    auto& box = zone.AddComponent<platform::BoxCollider>();
    box.SetSize({6, 4.5f, 3});
    box.SetTrigger(true);
    zone.AddComponent<EnemyPart>().enemyAI = target;
  });
}

}  // namespace

void BuildRangeScene(platform::Engine& engine) {
  const MainLook look = LoadMainLook();
  RegisterMainTables();
  const platform::SceneValues values = platform::SceneValues::Load("Main");

  // Raises the start that wakes the rig.
  engine.CreateObject("GameManager").AddComponent<GameManager>();
  GameObject& canvas = engine.CreateObject("Canvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  c.referenceResolution = {1080, 1920};
  c.sortingOrder = 10;
  BuildReticle(canvas, values);
  engine.CreateObject("Explosion", [](GameObject& o) {
    auto& pool = o.AddComponent<ExplosionPool>();
    pool.templateObject = platform::Prefab("Puff", [](GameObject& p) { p.AddComponent<platform::ParticleSystem>(); });
    pool.count = 1;
  });

  // A still deck over a calm sea, under the desert sky.
  platform::RenderSettings::Reset();
  platform::RenderSettings& sky = platform::RenderSettings::current();
  const platform::SceneSection world = values.Section("DesertWorld");
  const platform::Color zenith = world.Get("skyZenith", platform::Color(0.14f, 0.36f, 0.78f));
  sky.skybox = platform::MakeMaterial(zenith, platform::Shading::Sky, "Sky");
  sky.skybox->secondaryColor = world.Get("skyHorizon", platform::Color(0.74f, 0.85f, 0.95f));
  sky.skyColor = zenith;
  sky.ambientLight = world.Get("ambient", platform::Color(0.42f, 0.46f, 0.52f));
  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({42, -35, 0});
  sun.AddComponent<platform::Light>();
  GameObject& sea = engine.CreateObject("Sea");
  sea.transform().SetPosition({0, 0, 300});
  sea.transform().SetLocalScale({100, 1, 100});
  auto& water = sea.AddComponent<platform::MeshRenderer>();
  water.mesh = Meshes::Plane(8);
  water.SetSharedMaterial(platform::MakeMaterial(world.Get("sea", platform::Color(0.06f, 0.3f, 0.44f)),
                                                 platform::Shading::Lit, "Sea"));
  GameObject& deck = engine.CreateObject("Deck");
  Part(deck, "Boards", Meshes::Box(), platform::MakeMaterial(look.deck, platform::Shading::Lit, "Deck"), {0, 1.25f, 0},
       {4, 0.12f, 6});

  const Vec3 place{0, 2.0f, 0};
  const PlayerRig rig = BuildPlayerRig(engine, values, look);
  rig.player->transform().SetPosition(place);
  int layer = 0;
  for (int l = 0; l < 32; ++l)
    if (rig.shoot->enemyLayer & (1u << l)) {
      layer = l;
      break;
    }

  // Straight down the gun's starting line: at the height where that line
  // meets the sea 40 units out, so the reticle starts on it.
  const Vec3 eye = place + Vec3(0, look.cameraHeight, look.cameraBack);
  Target(engine, layer, {eye.x, 0, eye.z + 40});
  // A second one behind a rock, off to the side.
  Target(engine, layer, {eye.x + 14, 0, eye.z + 60});
  GameObject& rock = engine.CreateObject("Rock", [&](GameObject& o) {
    o.transform().SetPosition({eye.x + 13, 2, eye.z + 45});
    o.SetTag("Rock");
    o.SetLayer(layer);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetSize({6, 6, 3});
    box.SetTrigger(true);
  });
  Part(rock, "Stone", Meshes::Cone(10), platform::MakeMaterial({0.46f, 0.4f, 0.34f}, platform::Shading::Lit, "Rock"),
       {0, 0, 0}, {6, 6, 3});
}

}  // namespace tarnfell
