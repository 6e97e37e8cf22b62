#include "game/scenes/main/boats.h"

#include <string>

#include "game/enemies/boat.h"
#include "game/enemies/enemy_helpers.h"
#include "game/flow/enemy_spawn.h"
#include "game/scenes/main/enemy_effects.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/scene_parts.h"
#include "platform/anim/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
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

struct Paint {
  MaterialPtr hull, trim, dark, skin;
};

// Bow toward +Z; the waterline is y = 0.
void BuildHull(GameObject& model, const Paint& p) {
  Part(model, "Hull", Meshes::Box(), p.hull, {0, 0.35f, -0.4f}, {2.6f, 1.1f, 6.0f});
  // A box turned on end makes the pointed bow.
  Part(model, "Bow", Meshes::Box(), p.hull, {0, 0.35f, 2.6f}, {1.84f, 1.1f, 1.84f}, {0, 45, 0});
  Part(model, "Cabin", Meshes::Box(), p.trim, {0, 1.5f, -1.3f}, {1.9f, 1.2f, 2.2f});
  Part(model, "Bridge", Meshes::Box(), p.dark, {0, 1.75f, -0.15f}, {1.7f, 0.4f, 0.1f});
  Part(model, "Mast", Meshes::Cylinder(8), p.dark, {0, 2.9f, -1.6f}, {0.16f, 1.8f, 0.16f});
}

// Where the gunner stands on the foredeck, in the model's space.
constexpr Vec3 kGunnerAt{0, 0.9f, 1.2f};

// The turret ring with the gunner standing in it, on its axis, behind the
// gun; the whole pivot turns toward the player.
GameObject& BuildGunner(GameObject& model, const Paint& p) {
  GameObject& pivot = Child(model, "Gunner", kGunnerAt);
  Part(pivot, "Turret", Meshes::Cylinder(12), p.trim, {0, 0.2f, 0}, {0.9f, 0.4f, 0.9f});
  // The gun itself points straight at the player, up and down as well.
  GameObject& gun = Child(pivot, "Gun", {0, 0.5f, 0.1f});
  gun.AddComponent<BoatAim>();
  Part(gun, "Barrel", Meshes::Cylinder(8), p.dark, {0, 0, 0.7f}, {0.16f, 1.4f, 0.16f}, {90, 0, 0});
  Part(pivot, "Body", Meshes::Capsule(8), p.dark, {0, 0.8f, -0.15f}, {0.45f, 0.4f, 0.45f});
  Part(pivot, "Head", Meshes::Sphere(8), p.skin, {0, 1.35f, -0.15f}, {0.38f, 0.38f, 0.38f});
  return pivot;
}

// Idle, then Shoot on the trigger, back to Idle a moment later.
platform::Animator& BuildGunnerAnimator(GameObject& pivot) {
  auto& anim = pivot.AddComponent<platform::Animator>();
  anim.AddState("Idle");
  anim.AddState("Shoot");
  anim.AddTriggerTransition("Idle", "Shoot", std::string(Boat::kShootTrigger));
  anim.AddTransition({"Shoot", "Idle", {}, 0.3f});
  return anim;
}

}  // namespace

platform::Prefab BoatTemplate(EnemyType type, const EnemyLook& look, const platform::SceneValues& values,
                              const platform::Prefab& missile, const DropTemplates& drops) {
  const std::string kind(EnemyTypeName(type));
  const platform::SceneSection s = values.Section(kind);
  EnemyTuning tuning;
  tuning.Read(s, &drops);
  BoatFields shooting;
  platform::SceneValues::Apply(s, shooting);
  platform::NavAgentFields drive;
  platform::SceneValues::Apply(s, drive);
  const Paint paint{MakeMaterial(look.hull, Shading::Lit, kind + " Hull"),
                    MakeMaterial(look.trim, Shading::Lit, kind + " Trim"),
                    MakeMaterial(look.trim * platform::Color(0.3f, 0.3f, 0.32f), Shading::Lit, kind + " Dark"),
                    MakeMaterial({0.86f, 0.66f, 0.5f}, Shading::Lit, kind + " Skin")};
  const float scale = look.scale;
  return platform::Prefab(kind, [=](GameObject& o) {
    auto& boat = o.AddComponent<Boat>();
    tuning.ApplyTo(boat);
    auto& agent = o.AddComponent<platform::NavMeshAgent>();
    static_cast<platform::NavAgentFields&>(agent) = drive;
    boat.agent = agent;
    static_cast<BoatFields&>(boat) = shooting;
    boat.missileTemplate = missile;
    GameObject& model = Child(o, "Model", {0, 0, 0}, {0, 0, 0}, {scale, scale, scale});
    BuildHull(model, paint);
    GameObject& gunner = BuildGunner(model, paint);
    boat.gunnerPivot = gunner;
    boat.gunnerAnimator = BuildGunnerAnimator(gunner);
    boat.shootSpot = Child(gunner, "Shoot Spot", {0, 0.5f, 1.6f});
    // The zones hang straight under the boat, where their poses are quick to
    // follow; the head is near enough the turret's axis to stay put as it turns.
    BoxZone(o, "Body Zone", boat, Vec3(0, 0.9f, 0) * scale, Vec3(2.8f, 2.6f, 7.4f) * scale);
    SphereZone(o, "Head Zone", boat, (kGunnerAt + Vec3(0, 1.35f, -0.15f)) * scale, 0.36f * scale, true);
    auto& splash = o.AddComponent<DeathBurst>();
    splash.enemy = boat;
    splash.poolName = std::string(kSplashPoolName);
    splash.scale = scale;
  });
}

void BuildFollowPoints(platform::Engine& engine, const platform::SceneValues& values, EnemySpawn& spawn) {
  std::vector<Vec3> points;
  values.Section("EnemySpawn").Read("toFollowPoints", points);
  GameObject& root = engine.CreateObject("Follow Points");
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject& point = Child(root, "Follow Point " + std::to_string(i + 1), points[i]);
    spawn.toFollowPoints.push_back(point);
  }
}

}  // namespace tarnfell
