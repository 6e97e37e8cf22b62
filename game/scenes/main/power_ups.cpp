#include "game/scenes/main/power_ups.h"

#include "game/enemies/enemy_part.h"
#include "game/player/power_up.h"
#include "game/scenes/scene_parts.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::SceneSection;
namespace Meshes = platform::Meshes;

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
  values.Section("powerUpLook").Read("hitRadius", t.hitRadius);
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
  o.AddComponent<EnemyPart>().enemyAI = &p;
  auto& zone = o.AddComponent<platform::SphereCollider>();
  zone.SetRadius(t.hitRadius);
  zone.SetTrigger(true);
  zone.SetEnabled(false);
  p.coll = zone;
}

MaterialPtr Glow(const SceneSection& look, const char* key, Color fallback, const char* name) {
  return platform::MakeMaterial(look.Get(key, fallback), platform::Shading::Unlit, name);
}

}  // namespace

platform::Prefab FireRatePowerUpPrefab(const platform::SceneValues& values) {
  const Tuning t = ReadTuning(values, values.Section("FireRatePowerUp"));
  const SceneSection look = values.Section("powerUpLook");
  const MaterialPtr core = Glow(look, "fireRate", {1.0f, 0.62f, 0.1f}, "FireRate Core");
  const MaterialPtr ring = Glow(look, "ring", {1.0f, 0.95f, 0.8f}, "PowerUp Ring");
  return platform::Prefab("FireRatePowerUp", [=](GameObject& o) {
    auto& p = o.AddComponent<FireRatePowerUp>();
    Apply(p, t);
    MakeShootable(o, p, t);
    // Three stacked rounds in a ring: faster fire.
    for (int i = 0; i < 3; ++i)
      Part(o, "Round", Meshes::Capsule(10), core, {-0.45f + 0.45f * static_cast<float>(i), 0, 0}, {0.3f, 0.45f, 0.3f});
    Part(o, "Ring", Meshes::Cylinder(24), ring, {0, 0, 0}, {1.9f, 0.08f, 1.9f}, {90, 0, 0});
  });
}

platform::Prefab LifePowerUpPrefab(const platform::SceneValues& values) {
  const SceneSection s = values.Section("LifePowerUp");
  const Tuning t = ReadTuning(values, s);
  LifePowerUpFields healing;
  platform::SceneValues::Apply(s, healing);
  const SceneSection look = values.Section("powerUpLook");
  const MaterialPtr cross = Glow(look, "life", {0.25f, 0.95f, 0.4f}, "Life Cross");
  const MaterialPtr ring = Glow(look, "ring", {1.0f, 0.95f, 0.8f}, "PowerUp Ring");
  return platform::Prefab("LifePowerUp", [=](GameObject& o) {
    auto& p = o.AddComponent<LifePowerUp>();
    Apply(p, t);
    static_cast<LifePowerUpFields&>(p) = healing;
    MakeShootable(o, p, t);
    Part(o, "Cross Bar", Meshes::Box(), cross, {0, 0, 0}, {1.2f, 0.36f, 0.36f});
    Part(o, "Cross Post", Meshes::Box(), cross, {0, 0, 0}, {0.36f, 1.2f, 0.36f});
    Part(o, "Ring", Meshes::Cylinder(24), ring, {0, 0, 0}, {1.9f, 0.08f, 1.9f}, {90, 0, 0});
  });
}

}  // namespace tarnfell
