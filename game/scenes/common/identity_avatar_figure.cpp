#include "game/scenes/common/identity_avatar_figure.h"

#include <functional>
#include <map>

#include "game/identity/outline.h"
#include "game/identity/player_avatar_character.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_tools.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::MeshPart;
using platform::MeshPtr;
using platform::Vec3;
namespace Meshes = platform::Meshes;

// The figure stands 1.9 units tall on its origin, facing -Z (toward a
// camera in front of it). The head's centre and radius, for the outfits.
constexpr Vec3 kHead{0, 1.68f, 0};
constexpr float kHeadRadius = 0.21f;

Vec3 OnHead(float x, float y, float z) { return kHead + Vec3(x, y, z); }

// Shapes are made once and shared by every figure and every preview copy.
MeshPtr Shape(const std::string& name, const std::function<std::vector<MeshPart>()>& parts) {
  static std::map<std::string, MeshPtr> made;
  auto it = made.find(name);
  if (it == made.end()) it = made.emplace(name, Meshes::Combine(name, parts())).first;
  return it->second;
}

MeshPtr SkinShape() {
  return Shape("Avatar Skin", [] {
    return std::vector<MeshPart>{
        {Meshes::Sphere(12), kHead, {0, 0, 0}, Vec3(2 * kHeadRadius)},
        {Meshes::Cylinder(8), {0, 1.46f, 0}, {0, 0, 0}, {0.14f, 0.12f, 0.14f}},
        {Meshes::Sphere(8), {-0.43f, 0.8f, 0}, {0, 0, 0}, Vec3(0.13f)},
        {Meshes::Sphere(8), {0.43f, 0.8f, 0}, {0, 0, 0}, Vec3(0.13f)},
    };
  });
}

MeshPtr ShirtShape() {
  return Shape("Avatar Shirt", [] {
    return std::vector<MeshPart>{
        {Meshes::Cylinder(10), {0, 1.13f, 0}, {0, 0, 0}, {0.56f, 0.6f, 0.34f}},
        {Meshes::Sphere(10), {0, 1.4f, 0}, {0, 0, 0}, {0.56f, 0.16f, 0.34f}},
        {Meshes::Capsule(8), {-0.37f, 1.08f, 0}, {0, 0, -10}, {0.15f, 0.25f, 0.15f}},
        {Meshes::Capsule(8), {0.37f, 1.08f, 0}, {0, 0, 10}, {0.15f, 0.25f, 0.15f}},
    };
  });
}

MeshPtr LegsShape() {
  return Shape("Avatar Legs", [] {
    return std::vector<MeshPart>{
        {Meshes::Cylinder(10), {0, 0.84f, 0}, {0, 0, 0}, {0.5f, 0.12f, 0.3f}},
        {Meshes::Capsule(8), {-0.13f, 0.47f, 0}, {0, 0, 0}, {0.2f, 0.22f, 0.2f}},
        {Meshes::Capsule(8), {0.13f, 0.47f, 0}, {0, 0, 0}, {0.2f, 0.22f, 0.2f}},
    };
  });
}

MeshPtr ShoesShape() {
  return Shape("Avatar Shoes", [] {
    return std::vector<MeshPart>{
        {Meshes::Box(), {-0.13f, 0.05f, -0.04f}, {0, 0, 0}, {0.18f, 0.1f, 0.3f}},
        {Meshes::Box(), {0.13f, 0.05f, -0.04f}, {0, 0, 0}, {0.18f, 0.1f, 0.3f}},
    };
  });
}

std::vector<MeshPart> Eyes(float z) {
  return {
      {Meshes::Sphere(8), OnHead(-0.075f, 0.04f, z), {0, 0, 0}, Vec3(0.06f)},
      {Meshes::Sphere(8), OnHead(0.075f, 0.04f, z), {0, 0, 0}, Vec3(0.06f)},
  };
}

// One outfit: named parts, each one shape in one colour.
struct OutfitPart {
  std::string name;
  std::function<std::vector<MeshPart>()> shape;
  std::string color;  // a key of the "AvatarFigure" section
};
struct Outfit {
  std::string key;
  std::vector<OutfitPart> parts;
};

// Axis along Z (a cylinder turned to face the camera).
constexpr Vec3 kFacing{90, 0, 0};

const std::vector<Outfit>& Masks() {
  static const std::vector<Outfit> masks = {
      {"bandana",
       {{"Cloth",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Cylinder(12), OnHead(0, -0.07f, 0), {0, 0, 0}, {0.45f, 0.15f, 0.45f}},
               {Meshes::Cone(4), OnHead(0, -0.19f, -0.19f), {180, 0, 0}, {0.16f, 0.12f, 0.06f}},
               {Meshes::Sphere(6), OnHead(0, -0.04f, 0.22f), {0, 0, 0}, Vec3(0.07f)},
           };
         },
         "bandana"}}},
      {"gas_mask",
       {{"Face",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Sphere(10), OnHead(0, -0.03f, -0.1f), {0, 0, 0}, {0.38f, 0.34f, 0.26f}},
               {Meshes::Cylinder(10), OnHead(0, -0.09f, -0.22f), kFacing, {0.14f, 0.1f, 0.14f}},
               {Meshes::Cylinder(10), OnHead(-0.13f, -0.1f, -0.17f), {90, -35, 0}, {0.1f, 0.1f, 0.1f}},
               {Meshes::Cylinder(10), OnHead(0.13f, -0.1f, -0.17f), {90, 35, 0}, {0.1f, 0.1f, 0.1f}},
               {Meshes::Cylinder(12), OnHead(0, 0.02f, 0), {0, 0, 0}, {0.44f, 0.04f, 0.44f}},
           };
         },
         "gas_mask"},
        {"Lenses",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Cylinder(10), OnHead(-0.075f, 0.04f, -0.2f), kFacing, {0.1f, 0.02f, 0.1f}},
               {Meshes::Cylinder(10), OnHead(0.075f, 0.04f, -0.2f), kFacing, {0.1f, 0.02f, 0.1f}},
           };
         },
         "gas_mask_lens"}}},
      {"skull",
       {{"Bone",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Sphere(10), OnHead(0, 0.01f, -0.06f), {0, 0, 0}, {0.4f, 0.42f, 0.34f}},
               {Meshes::Box(), OnHead(0, -0.15f, -0.12f), {0, 0, 0}, {0.22f, 0.08f, 0.14f}},
           };
         },
         "skull"},
        {"Sockets",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Sphere(8), OnHead(-0.075f, 0.04f, -0.2f), {0, 0, 0}, Vec3(0.09f)},
               {Meshes::Sphere(8), OnHead(0.075f, 0.04f, -0.2f), {0, 0, 0}, Vec3(0.09f)},
               {Meshes::Cone(3), OnHead(0, -0.05f, -0.22f), {180, 0, 0}, {0.05f, 0.06f, 0.03f}},
           };
         },
         "skull_dark"}}},
      {"visor",
       {{"Band",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Cylinder(12), OnHead(0, 0.05f, 0), {0, 0, 0}, {0.44f, 0.05f, 0.44f}},
           };
         },
         "visor_band"},
        {"Glass",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Box(), OnHead(0, 0.04f, -0.2f), {0, 0, 0}, {0.36f, 0.09f, 0.05f}},
           };
         },
         "visor"}}},
      {"balaclava",
       {{"Wool",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Sphere(12), OnHead(0, 0.005f, 0), {0, 0, 0}, Vec3(2 * kHeadRadius + 0.025f)},
               {Meshes::Cylinder(10), OnHead(0, -0.2f, 0), {0, 0, 0}, {0.24f, 0.12f, 0.24f}},
           };
         },
         "balaclava"},
        {"EyeSlot",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Box(), OnHead(0, 0.04f, -0.205f), {0, 0, 0}, {0.26f, 0.08f, 0.04f}},
           };
         },
         "balaclava_slot"},
        // The eyes again, in front of the wool.
        {"Eyes", [] { return Eyes(-0.215f); }, "eyes"}}},
  };
  return masks;
}

const std::vector<Outfit>& Hats() {
  static const std::vector<Outfit> hats = {
      {"cap",
       {{"Crown",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Sphere(12), OnHead(0, 0.1f, 0), {0, 0, 0}, {0.45f, 0.32f, 0.45f}},
               {Meshes::Cylinder(12), OnHead(0, 0.1f, -0.2f), {-8, 0, 0}, {0.28f, 0.02f, 0.22f}},
           };
         },
         "cap"}}},
      {"helmet",
       {{"Shell",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Sphere(12), OnHead(0, 0.08f, 0), {0, 0, 0}, {0.5f, 0.4f, 0.5f}},
               {Meshes::Cylinder(12), OnHead(0, 0.08f, 0), {0, 0, 0}, {0.54f, 0.03f, 0.54f}},
           };
         },
         "helmet"}}},
      {"beanie",
       {{"Knit",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Sphere(12), OnHead(0, 0.12f, 0), {0, 0, 0}, {0.46f, 0.36f, 0.46f}},
               {Meshes::Cylinder(12), OnHead(0, 0.09f, 0), {0, 0, 0}, {0.47f, 0.07f, 0.47f}},
           };
         },
         "beanie"},
        {"Pom",
         [] { return std::vector<MeshPart>{{Meshes::Sphere(8), OnHead(0, 0.32f, 0), {0, 0, 0}, Vec3(0.11f)}}; },
         "beanie_pom"}}},
      {"top_hat",
       {{"Felt",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Cylinder(12), OnHead(0, 0.36f, 0), {0, 0, 0}, {0.32f, 0.4f, 0.32f}},
               {Meshes::Cylinder(14), OnHead(0, 0.17f, 0), {0, 0, 0}, {0.52f, 0.025f, 0.52f}},
           };
         },
         "top_hat"},
        {"Band",
         [] { return std::vector<MeshPart>{{Meshes::Cylinder(12), OnHead(0, 0.22f, 0), {0, 0, 0}, {0.33f, 0.06f, 0.33f}}}; },
         "top_hat_band"}}},
      {"cowboy",
       {{"Leather",
         [] {
           return std::vector<MeshPart>{
               {Meshes::Cylinder(12), OnHead(0, 0.27f, 0), {0, 0, 0}, {0.34f, 0.22f, 0.38f}},
               {Meshes::Sphere(12), OnHead(0, 0.37f, 0), {0, 0, 0}, {0.34f, 0.1f, 0.38f}},
               {Meshes::Cylinder(16), OnHead(0, 0.16f, 0), {0, 0, 0}, {0.78f, 0.025f, 0.7f}},
           };
         },
         "cowboy"},
        {"Band",
         [] { return std::vector<MeshPart>{{Meshes::Cylinder(12), OnHead(0, 0.2f, 0), {0, 0, 0}, {0.35f, 0.05f, 0.39f}}}; },
         "cowboy_band"}}},
  };
  return hats;
}

std::vector<std::string> Keys(const std::vector<Outfit>& outfits) {
  std::vector<std::string> keys;
  for (const Outfit& o : outfits) keys.push_back(o.key);
  return keys;
}

platform::MaterialPtr Paint(const platform::SceneSection& look, const std::string& key) {
  const Color c = look.Get(key, Color(1, 0, 1, 1));
  return platform::MakeMaterial(c, c.a < 0.999f ? platform::Shading::Unlit : platform::Shading::Lit, key);
}

GameObject& BuildOutfit(GameObject& parent, const Outfit& outfit, const platform::SceneSection& look) {
  GameObject& root = Child(parent, outfit.key, {0, 0, 0});
  for (const OutfitPart& part : outfit.parts) {
    Part(root, part.name, Shape("Outfit " + outfit.key + " " + part.name, part.shape), Paint(look, part.color),
         {0, 0, 0}, {1, 1, 1});
  }
  root.SetActive(false);
  return root;
}

}  // namespace

const std::vector<std::string>& AvatarMaskKeys() {
  static const std::vector<std::string> keys = Keys(Masks());
  return keys;
}

const std::vector<std::string>& AvatarHatKeys() {
  static const std::vector<std::string> keys = Keys(Hats());
  return keys;
}

void BuildAvatarFigure(GameObject& root, const platform::SceneValues& values, const Vec3& position,
                       const Vec3& euler) {
  const platform::SceneSection look = values.Section("AvatarFigure");
  auto& character = root.AddComponent<identity::PlayerAvatarCharacter>();
  values.Section("PlayerAvatarCharacter").Read("turnSpeed", character.turnSpeed);

  GameObject& model = Child(root, "Figure", position, euler);
  character.baseModelToRotate = model;
  auto& outline = model.AddComponent<identity::Outline>();
  const platform::SceneSection outlineValues = values.Section("Outline");
  outlineValues.Read("outlineColor", outline.outlineColor);
  outlineValues.Read("outlineWidth", outline.outlineWidth);

  // The skin and shirt take the avatar's colours into their own material
  // copies; until dressed they show the data file's defaults.
  const auto skinned = [&](const char* name, MeshPtr mesh, const char* color) -> platform::SkinnedMeshRenderer& {
    GameObject& o = Child(model, name, {0, 0, 0});
    auto& r = o.AddComponent<platform::SkinnedMeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(Paint(look, color));
    return r;
  };
  character.skinRenderer = skinned("Skin", SkinShape(), "skin");
  character.shirtRenderer = skinned("Shirt", ShirtShape(), "shirt");
  Part(model, "Legs", LegsShape(), Paint(look, "trousers"), {0, 0, 0}, {1, 1, 1});
  Part(model, "Shoes", ShoesShape(), Paint(look, "shoes"), {0, 0, 0}, {1, 1, 1});
  Part(model, "Eyes", Shape("Avatar Eyes", [] { return Eyes(-0.185f); }), Paint(look, "eyes"), {0, 0, 0}, {1, 1, 1});

  GameObject& outfits = Child(model, "Outfits", {0, 0, 0});
  for (const auto* list : {&Masks(), &Hats()})
    for (const Outfit& o : *list)
      character.outfitsConfig.push_back({o.key, BuildOutfit(outfits, o, look)});
}

platform::Prefab AvatarPreviewPrefab(const platform::SceneValues& values) {
  const platform::SceneSection preview = values.Section("AvatarPreview");
  const Vec3 at = preview.Get("figurePosition", Vec3(0, -0.95f, 4.2f));
  const Vec3 turn = preview.Get("figureEuler", Vec3(0, 0, 0));
  const float fov = preview.Get("fieldOfView", 30.0f);
  const Color background = preview.Get("background", Color(0.16f, 0.2f, 0.28f, 1));
  // The recipe keeps its own copy of the values: copies are made later.
  return platform::Prefab("AvatarPreview", [values, at, turn, fov, background](GameObject& root) {
    auto& camera = root.AddComponent<platform::Camera>();
    camera.fieldOfView = fov;
    camera.clearFlags = platform::CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 20.0f;
    BuildAvatarFigure(root, values, at, turn);
  });
}

}  // namespace tarnfell
