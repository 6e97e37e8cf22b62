/*
 * Builds the surroundings of the level from a MainLook: the render settings, then the sun, the
 * sea, the rocks, the vehicle and the camera. The vehicle is put together from boxes and cylinders
 * that share one material per colour. The player becomes a child of the vehicle and the camera a
 * child of the player, so moving the vehicle carries both along.
 */
#include "game/scenes/main_world.h"

#include "game/scenes/camera_fit.h"
#include "game/scenes/main_look.h"
#include "game/scenes/scene_parts.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::MakeMaterial;
using platform::Shading;
using platform::Vec3;
namespace Meshes = platform::Meshes;

// Where the gunner stands: on the deck, behind the gun.
constexpr Vec3 kGunnerPlace{0, 2.0f, 0};

// Resets the render settings before writing the look's values, so that settings left by an earlier
// scene and not named here do not carry over. The reset must stay first, or it would wipe what the
// other lines set.
void SetSky(const MainLook& look) {
  platform::RenderSettings::Reset();
  platform::RenderSettings& rs = platform::RenderSettings::current();
  rs.skybox = MakeMaterial(look.skyZenith, Shading::Sky, "Sky");
  rs.skybox->secondaryColor = look.skyHorizon;
  rs.skyColor = look.skyZenith;
  rs.ambientLight = look.ambient;
  rs.fog = true;
  rs.fogColor = look.fogColor;
  rs.fogStartDistance = look.fogStart;
  rs.fogEndDistance = look.fogEnd;
}

// A low patrol craft, bow toward +Z, the gun mounted forward of the gunner.
void BuildVehicle(GameObject& vehicle, const MainLook& look) {
  const auto hull = MakeMaterial(look.hull, Shading::Lit, "Vehicle Hull");
  const auto deck = MakeMaterial(look.deck, Shading::Lit, "Vehicle Deck");
  const auto gun = MakeMaterial(look.gun, Shading::Lit, "Vehicle Gun");
  const auto stripe = MakeMaterial(look.stripe, Shading::Lit, "Vehicle Stripe");
  Part(vehicle, "Hull", Meshes::Box(), hull, {0, 0.45f, -1.5f}, {4.2f, 1.5f, 10.0f});
  // Turned by 45 degrees, a square of 2.97 measures 2.97 * 1.414 = 4.2 across its corners, the
  // hull's width. Its centre lies where the hull ends, at -1.5 + 5 = 3.5, so the front half forms
  // the point of the bow.
  Part(vehicle, "Bow", Meshes::Box(), hull, {0, 0.45f, 3.5f}, {2.97f, 1.5f, 2.97f}, {0, 45, 0});
  Part(vehicle, "Deck", Meshes::Box(), deck, {0, 1.25f, -1.5f}, {3.8f, 0.12f, 9.6f});
  Part(vehicle, "Bow Deck", Meshes::Box(), deck, {0, 1.25f, 3.5f}, {2.7f, 0.12f, 2.7f}, {0, 45, 0});
  // The hull's side is at 2.1. A stripe 0.04 thick centred at 2.11 reaches 2.13, so it stands
  // slightly proud and does not flicker against the hull.
  Part(vehicle, "Stripe Left", Meshes::Box(), stripe, {-2.11f, 0.9f, -1.5f}, {0.04f, 0.25f, 9.0f});
  Part(vehicle, "Stripe Right", Meshes::Box(), stripe, {2.11f, 0.9f, -1.5f}, {0.04f, 0.25f, 9.0f});
  Part(vehicle, "Rail Left", Meshes::Box(), gun, {-1.85f, 1.6f, -1.0f}, {0.08f, 0.08f, 8.0f});
  Part(vehicle, "Rail Right", Meshes::Box(), gun, {1.85f, 1.6f, -1.0f}, {0.08f, 0.08f, 8.0f});
  Part(vehicle, "Gun Mount", Meshes::Cylinder(16), gun, {0, 1.5f, 1.6f}, {1.1f, 0.4f, 1.1f});
  Part(vehicle, "Gun Body", Meshes::Box(), gun, {0, 1.95f, 1.7f}, {0.6f, 0.5f, 1.3f});
  Part(vehicle, "Gun Shield", Meshes::Box(), deck, {0, 2.05f, 2.4f}, {1.5f, 0.55f, 0.06f}, {-15, 0, 0});
  // A cylinder stands along Y, and 90 degrees about X lays it along Z. At 2.8 long and centred on
  // 3.8, the barrel ends at 5.2, just inside the muzzle, which begins at 5.16.
  Part(vehicle, "Barrel", Meshes::Cylinder(12), gun, {0, 2.0f, 3.8f}, {0.16f, 2.8f, 0.16f}, {90, 0, 0});
  Part(vehicle, "Muzzle", Meshes::Cylinder(12), stripe, {0, 2.0f, 5.25f}, {0.24f, 0.18f, 0.24f}, {90, 0, 0});
}

}  // namespace

void BuildMainWorld(platform::Engine& engine, const MainLook& look, GameObject& player) {
  SetSky(look);

  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles(look.sunEuler);
  auto& light = sun.AddComponent<platform::Light>();
  light.color = look.sunColor;
  light.intensity = look.sunIntensity;

  // The sea reaches far ahead, where the fog takes it into the horizon.
  GameObject& sea = engine.CreateObject("Sea");
  // Moved forward by 0.4 of its size: the default 1000 reaches from z -100 behind the vehicle to
  // 900 ahead.
  sea.transform().SetPosition({0, 0, look.seaSize * 0.4f});
  // The plane mesh is 10 units on a side, so a size of 1000 needs a scale of 100.
  sea.transform().SetLocalScale({look.seaSize / 10, 1, look.seaSize / 10});
  auto& seaRenderer = sea.AddComponent<platform::MeshRenderer>();
  seaRenderer.mesh = Meshes::Plane(16);
  seaRenderer.SetSharedMaterial(MakeMaterial(look.sea, Shading::Lit, "Sea"));

  // Far rocks give the flat sea a sense of distance.
  const auto rock = MakeMaterial(look.rock, Shading::Lit, "Rock");
  GameObject& rocks = engine.CreateObject("Rocks");
  // A rock 10 high is centred at 10 * 0.5 - 0.5 = 4.5, which sinks its foot 0.5 below the water.
  // Its turn comes from its x, 7 degrees per unit, so rocks at different places face different
  // ways yet look the same on each run.
  for (const MainLook::Rock& r : look.rocks)
    Part(rocks, "Rock", Meshes::Cone(10), rock, {r.x, r.height * 0.5f - 0.5f, r.z}, {r.width, r.height, r.width * 0.7f},
         {0, r.x * 7, 0});

  GameObject& vehicle = engine.CreateObject("Vehicle");
  BuildVehicle(vehicle, look);

  player.transform().SetParent(&vehicle.transform(), false);
  player.transform().SetLocalPosition(kGunnerPlace);
  // Offsets add up along the chain: the gunner's 2.0 plus the default camera height of 1.4 puts
  // the camera 3.4 above the vehicle's origin.
  GameObject& camObj = Child(player, "Main Camera", {0, look.cameraHeight, look.cameraBack},
                             {look.cameraPitch, 0, 0});
  camObj.SetTag("MainCamera");
  auto& cam = camObj.AddComponent<platform::Camera>();
  cam.fieldOfView = look.fieldOfView;
  auto& fit = camObj.AddComponent<CameraFit>();
  fit.camera = cam;
  fit.fieldOfView = look.fieldOfView;
  fit.minHorizontalFov = look.minHorizontalFov;
  cam.nearClipPlane = 0.2f;
  // The far plane grows with the sea, whose front edge lies at 0.9 of its size, so the sea is not
  // cut off straight ahead.
  cam.farClipPlane = look.seaSize;
}

}  // namespace tarnfell
