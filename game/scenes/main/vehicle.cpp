#include "game/scenes/main/vehicle.h"

#include "game/enemies/missile_jeep.h"
#include "game/enemies/vehicle.h"
#include "game/flow/game_manager.h"
#include "game/scenes/main_look.h"
#include "game/scenes/scene_parts.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/particle_system.h"
#include "platform/resources/scene_values.h"
#include "platform/tween/ease_values.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::MakeMaterial;
using platform::Shading;
namespace Meshes = platform::Meshes;

// Bow toward +Z, the gun mount forward of the gunner (the gun itself is the
// player's rig, in the gunner's hands).
void BuildModel(GameObject& vehicle, const MainLook& look) {
  const auto hull = MakeMaterial(look.hull, Shading::Lit, "Vehicle Hull");
  const auto deck = MakeMaterial(look.deck, Shading::Lit, "Vehicle Deck");
  const auto gun = MakeMaterial(look.gun, Shading::Lit, "Vehicle Gun");
  const auto stripe = MakeMaterial(look.stripe, Shading::Lit, "Vehicle Stripe");
  Part(vehicle, "Hull", Meshes::Box(), hull, {0, 0.45f, -1.5f}, {4.2f, 1.5f, 10.0f});
  Part(vehicle, "Bow", Meshes::Box(), hull, {0, 0.45f, 3.5f}, {2.97f, 1.5f, 2.97f}, {0, 45, 0});
  Part(vehicle, "Deck", Meshes::Box(), deck, {0, 1.25f, -1.5f}, {3.8f, 0.12f, 9.6f});
  Part(vehicle, "Bow Deck", Meshes::Box(), deck, {0, 1.25f, 3.5f}, {2.7f, 0.12f, 2.7f}, {0, 45, 0});
  Part(vehicle, "Stripe Left", Meshes::Box(), stripe, {-2.11f, 0.9f, -1.5f}, {0.04f, 0.25f, 9.0f});
  Part(vehicle, "Stripe Right", Meshes::Box(), stripe, {2.11f, 0.9f, -1.5f}, {0.04f, 0.25f, 9.0f});
  Part(vehicle, "Rail Left", Meshes::Box(), gun, {-1.85f, 1.6f, -1.0f}, {0.08f, 0.08f, 8.0f});
  Part(vehicle, "Rail Right", Meshes::Box(), gun, {1.85f, 1.6f, -1.0f}, {0.08f, 0.08f, 8.0f});
  Part(vehicle, "Gun Mount", Meshes::Cylinder(16), gun, {0, 1.5f, 1.6f}, {1.1f, 0.4f, 1.1f});
}

// White water thrown back from the stern while the level runs.
GameObject& BuildWaterTrail(GameObject& vehicle) {
  GameObject& trail = Child(vehicle, "Water Trail", {0, 0.2f, -6.6f}, {-10, 180, 0});
  auto& fx = trail.AddComponent<platform::ParticleSystem>();
  fx.loop = true;
  fx.playOnAwake = true;
  fx.emissionRate = 30;
  fx.startLifetime = 1.4f;
  fx.startSpeed = 5.0f;
  fx.spreadAngle = 18;
  fx.startSize = 0.9f;
  fx.endSize = 2.6f;
  fx.startColor = {0.92f, 0.96f, 1.0f, 0.9f};
  fx.endColor = {0.8f, 0.9f, 0.95f, 0.0f};
  fx.gravity = 1.5f;
  fx.maxParticles = 60;
  // Shown when the level starts.
  trail.SetActive(false);
  return trail;
}

void ReadVehicleValues(const platform::SceneValues& values, Vehicle& v) {
  const platform::SceneSection s = values.Section("Vehicle");
  platform::ReadEase(s, "easeMove", v.easeMove);
  s.Read("moveTime", v.moveTime);
  s.Read("stopTime", v.stopTime);
  s.Read("rotateAngles", v.rotateAngles);
  s.Read("timeToRotate", v.timeToRotate);
  s.Read("rotateTimePercentage", v.rotateTimePercentage);
  s.Read("movePos", v.movePos);
}

}  // namespace

void FirstMove::OnEnable() { GameManager::OnStartGame.Add(this, &FirstMove::StartGame); }

void FirstMove::OnDisable() { GameManager::OnStartGame.Remove(this, &FirstMove::StartGame); }

void FirstMove::StartGame() {
  if (moved_) return;
  moved_ = true;
  if (Vehicle* v = vehicle.get()) v->Move();
}

GameObject& BuildVehicle(platform::Engine& engine, const MainLook& look, const platform::SceneValues& values,
                         GameObject& player, const platform::Vec3& gunnerPlace) {
  player.transform().SetPosition(gunnerPlace);
  return engine.CreateObject("Vehicle", [&](GameObject& vehicle) {
    BuildModel(vehicle, look);
    auto& v = vehicle.AddComponent<Vehicle>();
    ReadVehicleValues(values, v);
    v.playerTransform = player;
    v.waterTrail = BuildWaterTrail(vehicle);
    vehicle.AddComponent<FirstMove>().vehicle = v;
    // Notes the missiles that reach the deck.
    auto& deck = vehicle.AddComponent<platform::BoxCollider>();
    deck.SetSize({4.2f, 3.0f, 12.0f});
    deck.SetCenter({0, 1.0f, -0.5f});
    deck.SetTrigger(true);
    vehicle.SetLayer(platform::Layers::kIgnoreRaycast);
    vehicle.AddComponent<MissileJeep>();
  });
}

}  // namespace tarnfell
