/*
 * Reads the missile's tuning, model and smoke trail once, then returns a prefab whose builder
 * applies them to each missile it makes. The builder holds its own copies of what was read,
 * because it can run after this function has returned.
 */
#include "game/scenes/main/missiles.h"

#include "game/enemies/missile.h"
#include "game/enemies/missile_jeep.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/particle_look.h"
#include "game/scenes/main/enemy_effects.h"
#include "game/scenes/main/enemy_values.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/render/particle_system.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
using platform::GameObject;

platform::Prefab MissileTemplate(const platform::SceneValues& values) {
  const platform::SceneSection s = values.Section("Missile");
  EnemyTuning tuning;
  tuning.Read(s);
  MissileFields aim;
  platform::SceneValues::Apply(s, aim);
  // Nose toward +Z, the way it flies; the smoke trails behind.
  const Model model = Model::Load("missile", "Missile");
  const ParticleLook trail = ParticleLook::Read(values.Section("MissileTrail"));
  return platform::Prefab("Missile", [tuning, aim, model, trail](GameObject& o) {
    o.SetTag(std::string(MissileJeep::kMissileTag));
    auto& m = o.AddComponent<Missile>();
    tuning.ApplyTo(m);
    static_cast<MissileFields&>(m) = aim;
    model.Build(o, [&](std::string_view name, GameObject& node, bool done) {
      // The callback acts on the Smoke node only while done is false, so a call with it set adds
      // no second particle system.
      if (name == "Smoke" && !done) trail.ApplyTo(node.AddComponent<platform::ParticleSystem>());
    });
    GameObject& zone = CapsuleZone(o, "Hit Zone", m, model.Anchor("Hit Zone"), model.AnchorNumber("Hit Zone Radius"),
                                   model.AnchorNumber("Hit Zone Length"));
    // The tag is on the zone as well as on the root, so that code holding only the collider's
    // object can still recognise a missile.
    zone.SetTag(std::string(MissileJeep::kMissileTag));
    auto& burst = o.AddComponent<DeathBurst>();
    burst.enemy = m;
    // The burst's pool is named by the same tuning that the missile gets, so changing the section
    // changes both.
    burst.poolName = tuning.fields.explosionFXName;
    burst.scale = 1.2f;
    burst.clearOfPlayer = 12;
  });
}

}  // namespace tarnfell
