#include "game/scenes/main/missiles.h"

#include "game/enemies/missile.h"
#include "game/enemies/missile_jeep.h"
#include "game/scenes/main/enemy_effects.h"
#include "game/scenes/main/enemy_values.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/scene_parts.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::MakeMaterial;
using platform::Shading;
namespace Meshes = platform::Meshes;

// Nose toward +Z, the way it flies.
void BuildModel(GameObject& missile, const platform::MaterialPtr& body, const platform::MaterialPtr& nose) {
  Part(missile, "Body", Meshes::Cylinder(8), body, {0, 0, 0}, {0.45f, 2.6f, 0.45f}, {90, 0, 0});
  Part(missile, "Nose", Meshes::Cone(8), nose, {0, 0, 1.6f}, {0.45f, 0.7f, 0.45f}, {90, 0, 0});
  Part(missile, "Fins", Meshes::Box(), nose, {0, 0, -1.1f}, {1.2f, 0.06f, 0.5f});
  Part(missile, "Fins Upright", Meshes::Box(), nose, {0, 0, -1.1f}, {0.06f, 1.2f, 0.5f});
}

void BuildTrail(GameObject& missile) {
  GameObject& trail = Child(missile, "Smoke", {0, 0, -1.4f}, {0, 180, 0});
  auto& fx = trail.AddComponent<platform::ParticleSystem>();
  fx.emissionRate = 24;
  fx.startLifetime = 1.0f;
  fx.startSpeed = 1.5f;
  fx.spreadAngle = 12;
  fx.startSize = 0.6f;
  fx.endSize = 2.2f;
  fx.startColor = {1.0f, 0.85f, 0.55f, 0.9f};
  fx.endColor = {0.6f, 0.6f, 0.62f, 0.0f};
  fx.maxParticles = 24;
}

}  // namespace

platform::Prefab MissileTemplate(const platform::SceneValues& values) {
  const platform::SceneSection s = values.Section("Missile");
  EnemyTuning tuning;
  tuning.Read(s);
  MissileFields aim;
  platform::SceneValues::Apply(s, aim);
  const auto body = MakeMaterial({0.78f, 0.78f, 0.74f}, Shading::Lit, "Missile Body");
  const auto nose = MakeMaterial({0.72f, 0.16f, 0.1f}, Shading::Lit, "Missile Nose");
  return platform::Prefab("Missile", [tuning, aim, body, nose](GameObject& o) {
    o.SetTag(std::string(MissileJeep::kMissileTag));
    auto& m = o.AddComponent<Missile>();
    tuning.ApplyTo(m);
    static_cast<MissileFields&>(m) = aim;
    BuildModel(o, body, nose);
    BuildTrail(o);
    GameObject& zone = CapsuleZone(o, "Hit Zone", m, {0, 0, 0.2f}, 0.6f, 3.6f);
    zone.SetTag(std::string(MissileJeep::kMissileTag));
    auto& burst = o.AddComponent<DeathBurst>();
    burst.enemy = m;
    burst.poolName = tuning.fields.explosionFXName;
    burst.scale = 1.2f;
    burst.clearOfPlayer = 12;
  });
}

}  // namespace tarnfell
