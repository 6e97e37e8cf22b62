/*
 * Builds the element fittings beside a gun model and registers each with a SkinManager on an
 * object the caller picks. The preview recipe takes the same path under its own camera: it builds
 * the gun first, because the variant builder needs the model's root and colour set.
 */
#include "game/scenes/common/identity_gun_variants.h"

#include <string>

#include "game/identity/skin_manager.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/gun_set_color.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/identity_tables.h"
#include "game/scenes/common/scene_parts.h"
#include "game/scenes/main/gun_models.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {
using identity::KeltoElementEnum;
using platform::GameObject;
using platform::Vec3;
}  // namespace

identity::SkinManager& AddElementVariants(GameObject& skinOwner, GameObject& model, const GunSetColor* modelColours,
                                          Gun gun) {
  auto& skin = skinOwner.AddComponent<identity::SkinManager>();
  const std::string file = std::string(GunModelName(gun)) + "_variants";
  const Model variants = Model::Load(file, GunName(gun));
  // Nodes are matched to these by pointer, so both come from the same loaded model.
  const platform::MaterialPtr primary = variants.Material("Primary"), secondary = variants.Material("Secondary");
  GunSetColor* tint = nullptr;
  // Counts open nodes: the callback runs on entering a node and again, with done set, on leaving
  // it. A part with one child goes 1, 2, 1, 0, so depth 1 marks the element parts.
  int depth = 0;
  variants.Build(model, [&](std::string_view name, GameObject& node, bool done) {
    if (!done && ++depth == 1) {
      // One variant per element, named after it.
      const KeltoElementEnum element = identity::ElementFromText(name);
      // The round trip through the enum rejects a name that does not come back unchanged, so a
      // misspelt part stops the build instead of being filed under some element.
      if (identity::ElementName(element) != name)
        throw ModelError("model \"models/" + file + "\": part \"" + std::string(name) + "\" is not an element");
      tint = &node.AddComponent<GunSetColor>();
      if (modelColours) {
        tint->primaryMaterial = modelColours->primaryMaterial;
        tint->secundaryMaterial = modelColours->secundaryMaterial;
      }
    } else if (!done) {
      if (auto* r = node.GetComponent<platform::MeshRenderer>()) {
        if (r->sharedMaterial() == primary) tint->primaryMaterial.push_back({r, {0}});
        if (r->sharedMaterial() == secondary) tint->secundaryMaterial.push_back({r, {0}});
      }
    } else if (depth-- == 1) {
      // Registered on leaving, once the fittings below have been built and added to the tint.
      skin.reactiveObjectSkins.push_back({identity::ElementFromText(name), node});
    }
  });
  return skin;
}

identity::SkinManager& AddPlayerGunVariants(GameObject& gun, const GunModel& model, Gun kind) {
  return AddElementVariants(gun, *model.root, model.colors, kind);
}

platform::Prefab GunPreviewPrefab(const platform::SceneValues& values) {
  GunPreviewFields preview;
  platform::SceneValues::Apply(values.Section("GunPreview"), preview);
  const float fov = preview.fieldOfView;
  const platform::Color background = preview.background;
  const platform::SceneValues main = platform::SceneValues::Load("Main");
  // Everything is captured by value because the recipe can run after this function has returned.
  // The equipped gun is looked up inside it, and an id that matches no gun falls back to AR.
  return platform::Prefab("GunPreview", [preview, main, fov, background](GameObject& root) {
    auto& camera = root.AddComponent<platform::Camera>();
    camera.fieldOfView = fov;
    camera.clearFlags = platform::CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 10.0f;
    // The gun the player has equipped when the copy is made.
    const Gun gun = GunFromId(GunDisplayManger::gunId()).value_or(Gun::AR);
    GameObject& stand = Child(root, "Stand", preview.Position(gun), preview.Euler(gun));
    const GunModel model = BuildGunModel(stand, gun, ReadGunColors(main, gun));
    AddElementVariants(root, *model.root, model.colors, gun);
  });
}

}  // namespace tarnfell
