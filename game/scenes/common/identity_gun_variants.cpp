#include "game/scenes/common/identity_gun_variants.h"

#include <vector>

#include "game/identity/skin_manager.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/gun_set_color.h"
#include "game/scenes/main/gun_models.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using identity::KeltoElementEnum;
using platform::GameObject;
using platform::Vec3;
namespace Meshes = platform::Meshes;

// Cylinders and cones stand along Y; this lays them along Z.
constexpr Vec3 kAlongZ{90, 0, 0};

// Builds one variant's fittings; each part is primary or secondary.
class Fitter {
 public:
  Fitter(GameObject& variant, GunSetColor& tint) : variant_(variant), tint_(tint) {}
  void Primary(const char* name, platform::MeshPtr mesh, const Vec3& at, const Vec3& scale, const Vec3& euler = {}) {
    Add(tint_.primaryMaterial, name, std::move(mesh), at, scale, euler, {0.85f, 0.85f, 0.88f});
  }
  void Secondary(const char* name, platform::MeshPtr mesh, const Vec3& at, const Vec3& scale, const Vec3& euler = {}) {
    Add(tint_.secundaryMaterial, name, std::move(mesh), at, scale, euler, {0.35f, 0.35f, 0.4f});
  }

 private:
  void Add(std::vector<GunSetColor::MaterialData>& slots, const char* name, platform::MeshPtr mesh, const Vec3& at,
           const Vec3& scale, const Vec3& euler, platform::Color color) {
    GameObject& o = Part(variant_, name, std::move(mesh), platform::MakeMaterial(color), at, scale, euler);
    slots.push_back({o.GetComponent<platform::MeshRenderer>(), {0}});
  }
  GameObject& variant_;
  GunSetColor& tint_;
};

float BarrelMid(const GunFrame& f) { return (f.barrelStart + f.barrelEnd) / 2; }

void Air(Fitter& fit, const GunFrame& f) {
  for (float side : {-1.0f, 1.0f})
    fit.Primary("Fin", Meshes::Box(), {side * (f.halfWidth + 0.004f), f.top - 0.005f, -0.2f * f.halfLength},
                {0.006f, 0.05f, 0.9f * f.halfLength}, {-18, side * 12, 0});
  fit.Primary("Top Fin", Meshes::Box(), {0, f.top + 0.022f, -0.35f * f.halfLength}, {0.006f, 0.045f, 0.7f * f.halfLength},
              {-25, 0, 0});
  fit.Secondary("Ring", Meshes::Cylinder(14), {0, f.barrelY, BarrelMid(f)}, {0.075f, 0.012f, 0.075f}, kAlongZ);
  fit.Secondary("Ring", Meshes::Cylinder(14), {0, f.barrelY, f.barrelEnd - 0.02f}, {0.055f, 0.01f, 0.055f}, kAlongZ);
}

void Water(Fitter& fit, const GunFrame& f) {
  for (int i = 0; i < 3; ++i) {
    const float t = static_cast<float>(i) / 2.0f;
    const float z = f.barrelStart + t * (f.barrelEnd - f.barrelStart) * 0.8f;
    fit.Primary("Wave", Meshes::Cylinder(14), {0, f.barrelY, z}, Vec3(0.068f - 0.01f * t, 0.012f, 0.068f - 0.01f * t),
                {90, 0, 8.0f * (static_cast<float>(i) - 1)});
  }
  fit.Secondary("Drop", Meshes::Sphere(10), {0, f.top + 0.03f, 0.1f * f.halfLength}, Vec3(0.045f));
  fit.Secondary("Drop Tip", Meshes::Cone(10), {0, f.top + 0.066f, 0.1f * f.halfLength}, {0.032f, 0.045f, 0.032f});
  for (float side : {-1.0f, 1.0f})
    fit.Primary("Crest", Meshes::Sphere(8), {side * (f.halfWidth + 0.003f), 0, 0.4f * f.halfLength},
                {0.008f, 0.04f, 0.6f * f.halfLength});
}

void Fire(Fitter& fit, const GunFrame& f) {
  const float heights[] = {0.05f, 0.08f, 0.065f, 0.045f};
  for (int i = 0; i < 4; ++i) {
    const float z = f.halfLength * (-0.6f + 0.4f * static_cast<float>(i));
    fit.Primary("Flame", Meshes::Cone(8), {0, f.top + heights[i] * 0.45f, z}, {0.028f, heights[i], 0.028f}, {-28, 0, 0});
  }
  for (float side : {-1.0f, 1.0f})
    fit.Primary("Side Flame", Meshes::Cone(6), {side * (f.halfWidth + 0.01f), f.top * 0.5f, -0.3f * f.halfLength},
                {0.02f, 0.06f, 0.02f}, {-35, 0, side * -30});
  fit.Secondary("Shroud", Meshes::Cylinder(12), {0, f.barrelY, BarrelMid(f) - 0.03f},
                {0.05f, 0.45f * (f.barrelEnd - f.barrelStart), 0.05f}, kAlongZ);
}

void Earth(Fitter& fit, const GunFrame& f) {
  const Vec3 tilts[] = {{8, 5, 12}, {-6, -8, -10}, {10, 3, -6}};
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i)
      fit.Secondary("Plate", Meshes::Box(),
                    {side * (f.halfWidth + 0.006f), -0.005f + 0.01f * static_cast<float>(i % 2),
                     f.halfLength * (-0.55f + 0.55f * static_cast<float>(i))},
                    {0.012f, 0.055f, 0.07f}, tilts[i] * side);
  fit.Primary("Stone", Meshes::Box(), {0, f.top + 0.018f, 0.15f * f.halfLength}, {0.045f, 0.03f, 0.06f}, {12, 25, 8});
  fit.Primary("Stone", Meshes::Sphere(6), {0, -0.045f, -f.halfLength - 0.02f}, {0.06f, 0.05f, 0.07f}, {0, 30, 15});
}

GameObject& Variant(GameObject& model, KeltoElementEnum element, const GunSetColor* modelColours,
                    const GunFrame& frame) {
  GameObject& variant = Child(model, std::string(identity::ElementName(element)), {0, 0, 0});
  auto& tint = variant.AddComponent<GunSetColor>();
  if (modelColours) {
    tint.primaryMaterial = modelColours->primaryMaterial;
    tint.secundaryMaterial = modelColours->secundaryMaterial;
  }
  Fitter fit(variant, tint);
  switch (element) {
    case KeltoElementEnum::Air: Air(fit, frame); break;
    case KeltoElementEnum::Water: Water(fit, frame); break;
    case KeltoElementEnum::Fire: Fire(fit, frame); break;
    case KeltoElementEnum::Earth: Earth(fit, frame); break;
    case KeltoElementEnum::None: break;
  }
  variant.SetActive(false);
  return variant;
}

}  // namespace

GunFrame ReadGunFrame(const platform::SceneValues& values, const std::string& name) {
  GunFrame f;
  std::vector<float> v;
  if (values.Section("GunVariants").Read(name + "Frame", v) && v.size() == 6) {
    f = {v[0], v[1], v[2], v[3], v[4], v[5]};
  }
  return f;
}

identity::SkinManager& AddElementVariants(GameObject& skinOwner, GameObject& model, const GunSetColor* modelColours,
                                          const GunFrame& frame) {
  auto& skin = skinOwner.AddComponent<identity::SkinManager>();
  for (KeltoElementEnum e : {KeltoElementEnum::Air, KeltoElementEnum::Water, KeltoElementEnum::Fire,
                             KeltoElementEnum::Earth})
    skin.reactiveObjectSkins.push_back({e, Variant(model, e, modelColours, frame)});
  return skin;
}

identity::SkinManager& AddPlayerGunVariants(GameObject& gun, const GunModel& model, Gun kind,
                                            const platform::SceneValues& identityValues) {
  return AddElementVariants(gun, *model.root, model.colors, ReadGunFrame(identityValues, std::string(GunName(kind))));
}

platform::Prefab GunPreviewPrefab(const platform::SceneValues& values) {
  const platform::SceneSection preview = values.Section("GunPreview");
  const float fov = preview.Get("fieldOfView", 30.0f);
  const platform::Color background = preview.Get("background", platform::Color(0.16f, 0.2f, 0.28f, 1));
  const platform::SceneValues main = platform::SceneValues::Load("Main");
  return platform::Prefab("GunPreview", [values, main, fov, background](GameObject& root) {
    auto& camera = root.AddComponent<platform::Camera>();
    camera.fieldOfView = fov;
    camera.clearFlags = platform::CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 10.0f;
    // The gun the player has equipped when the copy is made.
    const Gun gun = GunFromId(GunDisplayManger::gunId()).value_or(Gun::AR);
    const std::string name(GunName(gun));
    const platform::SceneSection look = values.Section("GunPreview");
    GameObject& stand = Child(root, "Stand", look.Get(name + "Position", Vec3(0, 0, 1.75f)),
                              look.Get(name + "Euler", Vec3(12, 62, 0)));
    const GunModel model = BuildGunModel(stand, gun, ReadGunColors(main, gun));
    AddElementVariants(root, *model.root, model.colors, ReadGunFrame(values, name));
  });
}

}  // namespace tarnfell
