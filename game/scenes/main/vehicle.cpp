#include "game/scenes/main/vehicle.h"

#include "game/enemies/missile_jeep.h"
#include "game/enemies/vehicle.h"
#include "game/flow/game_manager.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/particle_look.h"
#include "game/scenes/main/look.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/particle_system.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using platform::GameObject;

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
  // Bow toward +Z, the gun mount forward of the gunner (the gun itself is the
  // player's rig, in the gunner's hands).
  const VehicleLookFields& paint = look.vehicle;
  const Model model = Model::Load("vehicle", "Vehicle",
                                  {{"hull", paint.hull}, {"deck", paint.deck}, {"gun", paint.gun}, {"stripe", paint.stripe}});
  return engine.CreateObject("Vehicle", [&](GameObject& vehicle) {
    model.Build(vehicle);
    auto& v = vehicle.AddComponent<Vehicle>();
    platform::SceneValues::Apply(values.Section("Vehicle"), static_cast<VehicleFields&>(v));
    v.playerTransform = player;
    // White water thrown back from the stern while the level runs, shown
    // when the level starts.
    GameObject& trail = Child(vehicle, "Water Trail", model.Anchor("Water Trail"), model.Anchor("Water Trail Euler"));
    ParticleLook::Read(values.Section("WaterTrail")).ApplyTo(trail.AddComponent<platform::ParticleSystem>());
    trail.SetActive(false);
    v.waterTrail = trail;
    vehicle.AddComponent<FirstMove>().vehicle = v;
    // Notes the missiles that reach the deck.
    auto& deck = vehicle.AddComponent<platform::BoxCollider>();
    deck.SetSize(model.Anchor("Deck Trigger Size"));
    deck.SetCenter(model.Anchor("Deck Trigger"));
    deck.SetTrigger(true);
    vehicle.SetLayer(platform::Layers::kIgnoreRaycast);
    vehicle.AddComponent<MissileJeep>();
  });
}

}  // namespace tarnfell
