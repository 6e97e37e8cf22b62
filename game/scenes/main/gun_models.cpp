#include "game/scenes/main/gun_models.h"

#include <cmath>
#include <string>

#include "game/progression/gun_set_color.h"
#include "game/scenes/scene_parts.h"
#include "platform/math/functions.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::MaterialPtr;
using platform::Vec3;
namespace Meshes = platform::Meshes;

// Cylinders stand along Y; this turns them along Z.
constexpr Vec3 kAlongZ{90, 0, 0};

class Painter {
 public:
  Painter(GameObject& root, const GunColors& c, const std::string& gun)
      : slots_(root.AddComponent<GunSetColor>()),
        primary_(platform::MakeMaterial(c.primary, platform::Shading::Lit, gun + " Primary")),
        secondary_(platform::MakeMaterial(c.secondary, platform::Shading::Lit, gun + " Secondary")),
        metal_(platform::MakeMaterial(c.metal, platform::Shading::Lit, gun + " Metal")) {}

  GameObject& Primary(GameObject& parent, std::string name, platform::MeshPtr mesh, const Vec3& pos, const Vec3& scale,
                      const Vec3& euler = {0, 0, 0}) {
    GameObject& o = Part(parent, std::move(name), std::move(mesh), primary_, pos, scale, euler);
    slots_.primaryMaterial.push_back({o.GetComponent<platform::MeshRenderer>(), {0}});
    return o;
  }
  GameObject& Secondary(GameObject& parent, std::string name, platform::MeshPtr mesh, const Vec3& pos,
                        const Vec3& scale, const Vec3& euler = {0, 0, 0}) {
    GameObject& o = Part(parent, std::move(name), std::move(mesh), secondary_, pos, scale, euler);
    slots_.secundaryMaterial.push_back({o.GetComponent<platform::MeshRenderer>(), {0}});
    return o;
  }
  GunSetColor& slots() { return slots_; }

  GameObject& Metal(GameObject& parent, std::string name, platform::MeshPtr mesh, const Vec3& pos, const Vec3& scale,
                    const Vec3& euler = {0, 0, 0}) {
    return Part(parent, std::move(name), std::move(mesh), metal_, pos, scale, euler);
  }

 private:
  GunSetColor& slots_;
  MaterialPtr primary_, secondary_, metal_;
};

// An assault rifle: receiver, handguard, a long thin barrel, a curved
// magazine, grip and stock.
GunModel Rifle(GameObject& root, Painter& p) {
  p.Primary(root, "Receiver", Meshes::Box(), {0, 0, 0}, {0.07f, 0.09f, 0.34f});
  p.Secondary(root, "Handguard", Meshes::Box(), {0, 0.005f, 0.28f}, {0.066f, 0.075f, 0.24f});
  p.Metal(root, "Barrel", Meshes::Cylinder(10), {0, 0.01f, 0.5f}, {0.024f, 0.24f, 0.024f}, kAlongZ);
  p.Metal(root, "Flash Hider", Meshes::Cylinder(10), {0, 0.01f, 0.63f}, {0.034f, 0.05f, 0.034f}, kAlongZ);
  p.Metal(root, "Magazine", Meshes::Box(), {0, -0.11f, 0.07f}, {0.048f, 0.17f, 0.07f}, {-14, 0, 0});
  p.Secondary(root, "Grip", Meshes::Box(), {0, -0.085f, -0.1f}, {0.045f, 0.11f, 0.05f}, {16, 0, 0});
  p.Secondary(root, "Stock", Meshes::Box(), {0, -0.02f, -0.27f}, {0.058f, 0.085f, 0.22f});
  p.Metal(root, "Sight", Meshes::Box(), {0, 0.065f, 0.02f}, {0.03f, 0.04f, 0.11f});
  return {&root, nullptr, &Child(root, "Muzzle", {0, 0.01f, 0.66f}), nullptr};
}

// A heavy machine gun on its mount: a boxy receiver, a perforated barrel
// jacket, spade grips and the feed tray.
GunModel HeavyGun(GameObject& root, Painter& p) {
  p.Primary(root, "Receiver", Meshes::Box(), {0, 0, 0}, {0.15f, 0.14f, 0.38f});
  p.Primary(root, "Feed Tray", Meshes::Box(), {0, 0.085f, 0.02f}, {0.13f, 0.03f, 0.2f});
  p.Secondary(root, "Jacket", Meshes::Cylinder(14), {0, 0.01f, 0.42f}, {0.075f, 0.46f, 0.075f}, kAlongZ);
  for (int i = 0; i < 4; ++i)
    p.Metal(root, "Vent", Meshes::Box(), {0, 0.05f, 0.26f + 0.1f * static_cast<float>(i)}, {0.03f, 0.012f, 0.04f});
  p.Metal(root, "Barrel", Meshes::Cylinder(12), {0, 0.01f, 0.76f}, {0.04f, 0.26f, 0.04f}, kAlongZ);
  p.Metal(root, "Muzzle Brake", Meshes::Cylinder(12), {0, 0.01f, 0.9f}, {0.06f, 0.06f, 0.06f}, kAlongZ);
  for (float x : {-0.06f, 0.06f})
    p.Secondary(root, x < 0 ? "Grip Left" : "Grip Right", Meshes::Capsule(8), {x, -0.01f, -0.26f},
                {0.035f, 0.045f, 0.035f});
  p.Metal(root, "Mount", Meshes::Cylinder(12), {0, -0.12f, 0.04f}, {0.08f, 0.12f, 0.08f});
  return {&root, nullptr, &Child(root, "Muzzle", {0, 0.01f, 0.94f}), nullptr};
}

// A rotary gun: a drum motor, a carrying handle, and six barrels in two
// clamps that turn together about the gun's axis.
GunModel RotaryGun(GameObject& root, Painter& p) {
  p.Primary(root, "Motor", Meshes::Cylinder(16), {0, 0, 0}, {0.17f, 0.24f, 0.17f}, kAlongZ);
  p.Primary(root, "Feed", Meshes::Box(), {0.1f, -0.02f, -0.02f}, {0.06f, 0.1f, 0.14f});
  p.Secondary(root, "Handle", Meshes::Box(), {0, 0.12f, 0.02f}, {0.03f, 0.03f, 0.2f});
  p.Secondary(root, "Handle Post", Meshes::Box(), {0, 0.1f, -0.06f}, {0.03f, 0.05f, 0.03f});
  GameObject& spin = Child(root, "Barrels", {0, 0, 0.12f});
  auto& rotor = spin.AddComponent<LocalRotate3DObject>();
  rotor.axis = {0, 0, 1};
  rotor.SetEnabled(false);  // the gun spins it while the finger is down
  constexpr float kPi = 3.14159265f;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kPi / 3.0f;
    p.Metal(spin, "Barrel", Meshes::Cylinder(8), {0.045f * platform::Cos(a), 0.045f * platform::Sin(a), 0.3f},
            {0.026f, 0.6f, 0.026f}, kAlongZ);
  }
  for (float z : {0.22f, 0.5f})
    p.Primary(spin, "Clamp", Meshes::Cylinder(12), {0, 0, z}, {0.14f, 0.03f, 0.14f}, kAlongZ);
  return {&root, nullptr, &Child(root, "Muzzle", {0, 0, 0.62f}), &rotor};
}

}  // namespace

GunColors ReadGunColors(const platform::SceneValues& values, Gun gun) {
  GunColors c;
  const platform::SceneSection look = values.Section("gunLook");
  const std::string name(GunName(gun));
  look.Read(name + "Primary", c.primary);
  look.Read(name + "Secondary", c.secondary);
  look.Read(name + "Metal", c.metal);
  return c;
}

GunModel BuildGunModel(GameObject& parent, Gun gun, const GunColors& colors) {
  const std::string name(GunName(gun));
  GameObject& root = Child(parent, name, {0, 0, 0});
  Painter painter(root, colors, name);
  GunModel model;
  switch (gun) {
    case Gun::M2Browning: model = HeavyGun(root, painter); break;
    case Gun::MiniGun: model = RotaryGun(root, painter); break;
    case Gun::AR: model = Rifle(root, painter); break;
  }
  if (!model.root) model = Rifle(root, painter);
  model.colors = &painter.slots();
  return model;
}

}  // namespace tarnfell
