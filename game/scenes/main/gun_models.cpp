/*
 * Picks each gun's model file, paints, place and flash time, and builds the model under a parent.
 * While the model is built, a callback sorts its nodes: renderers go into the colour slots by
 * their material, and the muzzle and the barrels are noted for the caller.
 */
#include "game/scenes/main/gun_models.h"

#include <string>

#include "game/progression/gun_set_color.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace tarnfell {

// AR shares the return after the switch with any value that has no case, so the rifle is the
// fallback; the lookups below work the same way.
std::string_view GunModelName(Gun gun) {
  switch (gun) {
    case Gun::M2Browning: return "heavy_gun";
    case Gun::MiniGun: return "rotary_gun";
    case Gun::AR: break;
  }
  return "rifle";
}

GunColors GunLookFields::Colors(Gun gun) const {
  switch (gun) {
    case Gun::M2Browning: return {M2BrowningPrimary, M2BrowningSecondary, M2BrowningMetal};
    case Gun::MiniGun: return {MiniGunPrimary, MiniGunSecondary, MiniGunMetal};
    case Gun::AR: break;
  }
  return {ARPrimary, ARSecondary, ARMetal};
}

platform::Vec3 GunLookFields::Offset(Gun gun) const {
  switch (gun) {
    case Gun::M2Browning: return M2BrowningOffset;
    case Gun::MiniGun: return MiniGunOffset;
    case Gun::AR: break;
  }
  return AROffset;
}

float GunLookFields::Flash(Gun gun) const {
  switch (gun) {
    case Gun::M2Browning: return M2BrowningFlash;
    case Gun::MiniGun: return MiniGunFlash;
    case Gun::AR: break;
  }
  return ARFlash;
}

GunColors ReadGunColors(const platform::SceneValues& values, Gun gun) {
  GunLookFields look;
  platform::SceneValues::Apply(values.Section("gunLook"), look);
  return look.Colors(gun);
}

GunModel BuildGunModel(platform::GameObject& parent, Gun gun, const GunColors& colors) {
  const std::string name(GunName(gun));
  platform::GameObject& root = Child(parent, name, {0, 0, 0});
  auto& slots = root.AddComponent<GunSetColor>();
  const Model model = Model::Load(GunModelName(gun), name,
                                  {{"primary", colors.primary}, {"secondary", colors.secondary}, {"metal", colors.metal}});
  const platform::MaterialPtr primary = model.Material("Primary"), secondary = model.Material("Secondary");
  // The muzzle and barrel stay null unless the model has nodes of those names, so check them
  // before use.
  GunModel out{&root, &slots, nullptr, nullptr};
  model.Build(root, [&](std::string_view part, platform::GameObject& node, bool done) {
    if (done) return;
    if (auto* r = node.GetComponent<platform::MeshRenderer>()) {
      // Parts are told apart by sharing the very same material object, not by colour, so equal
      // paints do not mix them up. Metal parts match neither and stay out of the tinting.
      if (r->sharedMaterial() == primary) slots.primaryMaterial.push_back({r, {0}});
      if (r->sharedMaterial() == secondary) slots.secundaryMaterial.push_back({r, {0}});
    } else if (part == "Muzzle") {
      out.muzzle = &node;
    } else if (part == "Barrels") {
      // The gun spins them while the finger is down.
      auto& rotor = node.AddComponent<LocalRotate3DObject>();
      rotor.axis = model.Anchor("Spin Axis");
      // Starts switched off, or the barrels would turn before the gun is fired.
      rotor.SetEnabled(false);
      out.barrel = &rotor;
    }
  });
  return out;
}

}  // namespace tarnfell
