#include "game/scenes/main/aircraft.h"

#include <memory>
#include <string>

#include "game/enemies/air_enemy.h"
#include "game/enemies/enemy_helpers.h"
#include "game/enemies/possible_air_path.h"
#include "game/flow/enemy_spawn.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/particle_look.h"
#include "game/progression/local_rotate_3d_object.h"
#include "game/scenes/main/enemy_effects.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/resources/scene_values.h"
#include "platform/spline/spline_values.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Vec3;

// The pieces it breaks into (models/aircraft_debris): each falls with its
// own body, thrown out and then pushed back and held up a little by
// BrokenAirParts, and is gone after a while.
platform::Prefab Debris(const Model& model, float scale) {
  return platform::Prefab("Air Debris", [model, scale](GameObject& o) {
    model.Build(o, [&](std::string_view name, GameObject& part, bool done) {
      if (done) return;
      platform::Transform& t = part.transform();
      t.SetLocalPosition(t.localPosition() * scale);
      t.SetLocalScale(t.localScale() * scale);
      // No collider: there is nothing for a piece to land on but the sea.
      part.SetLayer(platform::Layers::kIgnoreRaycast);
      auto& body = part.AddComponent<platform::Rigidbody>();
      body.SetMass(model.AnchorNumber("Mass"));
      // A body without colliders spins as a ball: the term is rounding only.
      body.SetGyroscopic(false);
      const Vec3 velocity = model.Anchor(std::string(name) + " Velocity");
      body.SetVelocity(velocity);
      body.SetAngularVelocity({velocity.z, velocity.x, velocity.y});
      auto& broken = part.AddComponent<BrokenAirParts>();
      broken.rig = body;
      broken.speed = model.Anchor("Push");
    });
  });
}

}  // namespace

platform::Prefab AirEnemyTemplate(EnemyType type, const EnemyLook& look, const platform::SceneValues& values,
                                  const platform::Prefab& missile, const DropTemplates& drops) {
  const std::string kind(EnemyTypeName(type));
  const platform::SceneSection s = values.Section(kind);
  EnemyTuning tuning;
  tuning.Read(s, &drops);
  AirEnemyFields shooting;
  platform::SceneValues::Apply(s, shooting);
  SetYPosFields height;
  platform::SceneValues::Apply(s, height);
  const Model model = Model::Load("aircraft", kind, {{"hull", look.hull}, {"trim", look.trim}});
  const ParticleLook exhaust = ParticleLook::Read(values.Section("AirExhaust"));
  const float scale = look.scale;
  const platform::Prefab debris =
      Debris(Model::Load("aircraft_debris", kind, {{"hull", look.hull}, {"trim", look.trim}}), scale);
  return platform::Prefab(kind, [=](GameObject& o) {
    auto& enemy = o.AddComponent<AirEnemy>();
    tuning.ApplyTo(enemy);
    static_cast<AirEnemyFields&>(enemy) = shooting;
    enemy.missileTemplate = missile;
    // Nose toward +Z, the way it flies.
    model.Build(Child(o, "Model", {0, 0, 0}, {0, 0, 0}, {scale, scale, scale}),
                [&](std::string_view name, GameObject& node, bool done) {
                  if (done) return;
                  if (name == "Rotor") {
                    auto& spin = node.AddComponent<LocalRotate3DObject>();
                    spin.axis = model.Anchor("Rotor Axis");
                    spin.speed = model.AnchorNumber("Rotor Speed");
                  } else if (name == "Exhaust") {
                    auto& fx = node.AddComponent<platform::ParticleSystem>();
                    exhaust.ApplyTo(fx);
                    enemy.particles = fx;
                  } else if (name == "Shoot Spot") {
                    enemy.shootSpot = node;
                  }
                });
    // Straight under the gunship, where their poses are quick to follow.
    BoxZone(o, "Body Zone", enemy, model.Anchor("Body Zone") * scale, model.Anchor("Body Zone Size") * scale);
    SphereZone(o, "Head Zone", enemy, model.Anchor("Head Zone") * scale, model.AnchorNumber("Head Zone Radius") * scale,
               true);
    // The paths are tracks over the sea; each strength flies them at its own height.
    static_cast<SetYPosFields&>(o.AddComponent<SetYPos>()) = height;
    auto& wreck = o.AddComponent<Wreck>();
    wreck.enemy = enemy;
    wreck.debris = debris;
  });
}

void BuildAirPaths(platform::Engine& engine, const platform::SceneValues& values, EnemySpawn& spawn) {
  for (int n = 1; values.HasSection("AirPath" + std::to_string(n)); ++n) {
    const std::string name = "AirPath" + std::to_string(n);
    const platform::SceneSection s = values.Section(name);
    std::shared_ptr<const platform::Spline> spline = platform::ReadSpline(s, "points");
    if (!spline) continue;  // logged; the path is left out
    GameObject& o = engine.CreateObject(name);
    auto& path = o.AddComponent<PossibleAirPath>();
    path.spline = spline;
    platform::SceneValues::Apply(s, static_cast<AirPathFields&>(path));
    spawn.airPaths.push_back(path);
  }
}

}  // namespace tarnfell
