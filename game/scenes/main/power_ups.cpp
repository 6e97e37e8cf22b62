#include "game/scenes/main/power_ups.h"

#include "game/enemies/enemy_part.h"
#include "game/player/power_up.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/scene_parts.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/main/main_tables.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SceneSection;

struct Tuning {
  int layer = 0;  // the first layer the gun's ray tests
  PowerUpFields fields;
  float hitRadius = 0;  // of the zone the gun's ray meets
};

Tuning ReadTuning(const platform::SceneValues& values, const SceneSection& s) {
  Tuning t;
  std::vector<int> layers;
  if (values.Section("PlayerShoot").Read("enemyLayer", layers) && !layers.empty()) t.layer = layers.front();
  platform::SceneValues::Apply(s, t.fields);
  PowerUpLookFields look;
  platform::SceneValues::Apply(values.Section("powerUpLook"), look);
  t.hitRadius = look.hitRadius;
  return t;
}

void Apply(PowerUp& p, const Tuning& t) {
  static_cast<PowerUpFields&>(p) = t.fields;
  p.countKill = false;
}

// The shootable zone of a pick-up is the pick-up itself: a trigger on the
// gun's layer, off until the pick-up has grown.
void MakeShootable(GameObject& o, PowerUp& p, const Tuning& t) {
  o.SetLayer(t.layer);
  // Links the zone back to the power-up, so that a hit on this object can be passed on to it.
  o.AddComponent<EnemyPart>().enemyAI = &p;
  auto& zone = o.AddComponent<platform::SphereCollider>();
  zone.SetRadius(t.hitRadius);
  zone.SetTrigger(true);
  // Disabled here and handed over as coll, through which the power-up can switch it on.
  zone.SetEnabled(false);
  p.coll = zone;
}

// The glowing colours of the pick-ups' models, from the look section.
tarnfell::ModelPaint Glows(const SceneSection& section) {
  PowerUpLookFields look;
  platform::SceneValues::Apply(section, look);
  return {{"fireRate", Opaque(look.fireRate)}, {"life", Opaque(look.life)}, {"ring", Opaque(look.ring)}};
}

}  // namespace

platform::Prefab FireRatePowerUpPrefab(const platform::SceneValues& values) {
  const Tuning t = ReadTuning(values, values.Section("FireRatePowerUp"));
  const Model model = Model::Load("fire_rate_power_up", "", Glows(values.Section("powerUpLook")));
  return platform::Prefab("FireRatePowerUp", [=](GameObject& o) {
    auto& p = o.AddComponent<FireRatePowerUp>();
    Apply(p, t);
    MakeShootable(o, p, t);
    // Three stacked rounds in a ring: faster fire.
    model.Build(o);
  });
}

platform::Prefab LifePowerUpPrefab(const platform::SceneValues& values) {
  const SceneSection s = values.Section("LifePowerUp");
  const Tuning t = ReadTuning(values, s);
  LifePowerUpFields healing;
  platform::SceneValues::Apply(s, healing);
  const Model model = Model::Load("life_power_up", "", Glows(values.Section("powerUpLook")));
  return platform::Prefab("LifePowerUp", [=](GameObject& o) {
    auto& p = o.AddComponent<LifePowerUp>();
    Apply(p, t);
    static_cast<LifePowerUpFields&>(p) = healing;
    MakeShootable(o, p, t);
    model.Build(o);
  });
}

}  // namespace tarnfell
