#pragma once
// The three gun models (the model files "rifle", "heavy_gun" and
// "rotary_gun"), as the gunner sees them: +Z is the muzzle's way, +Y up, metres.
//
// Colours: each model's parts are either primary (the body) or secondary
// (the furniture: grips, stock, guards), each part drawing its colour from
// material slot 0 of its own renderer. The GunSetColor on the model's root
// lists those slots as its primary and secondary materials, so that an
// item's two colours tint them; element variants can be added beside the
// model. Barrels, muzzles and sights keep their own dark metal.

#include <string_view>

#include "game/progression/gun.h"
#include "game/progression/local_rotate_3d_object.h"
#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/resources/scene_values.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

struct GunColors {
  platform::Color primary, secondary, metal;
};

// "gunLook": each gun's paints, where it sits before the camera and how
// long its muzzle flash shows.
struct GunLookFields {
  platform::Color ARPrimary{0.2f, 0.22f, 0.25f}, ARSecondary{0.36f, 0.28f, 0.18f}, ARMetal{0.09f, 0.09f, 0.1f};
  platform::Vec3 AROffset{0.2f, -0.22f, 0.58f};
  float ARFlash = 0.07f;
  platform::Color M2BrowningPrimary{0.25f, 0.28f, 0.22f}, M2BrowningSecondary{0.16f, 0.17f, 0.15f},
      M2BrowningMetal{0.08f, 0.08f, 0.09f};
  platform::Vec3 M2BrowningOffset{0.05f, -0.3f, 0.62f};
  float M2BrowningFlash = 0.12f;
  platform::Color MiniGunPrimary{0.24f, 0.25f, 0.28f}, MiniGunSecondary{0.55f, 0.38f, 0.14f},
      MiniGunMetal{0.1f, 0.1f, 0.11f};
  platform::Vec3 MiniGunOffset{0.2f, -0.26f, 0.6f};
  float MiniGunFlash = 0.1f;

  GunColors Colors(Gun gun) const;
  platform::Vec3 Offset(Gun gun) const;
  float Flash(Gun gun) const;

  static const platform::TuningTable<GunLookFields>& Tuning() {
    using F = GunLookFields;
    static const platform::TuningTable<F> table("gunLook", {
        {"ARPrimary", platform::TuneOpaque<F, &F::ARPrimary>(), {{0, 1}}},
        {"ARSecondary", platform::TuneOpaque<F, &F::ARSecondary>(), {{0, 1}}},
        {"ARMetal", platform::TuneOpaque<F, &F::ARMetal>(), {{0, 1}}},
        {"AROffset", &F::AROffset, {{-100, 100}}},
        {"ARFlash", &F::ARFlash, {{0, 10}}},
        {"M2BrowningPrimary", platform::TuneOpaque<F, &F::M2BrowningPrimary>(), {{0, 1}}},
        {"M2BrowningSecondary", platform::TuneOpaque<F, &F::M2BrowningSecondary>(), {{0, 1}}},
        {"M2BrowningMetal", platform::TuneOpaque<F, &F::M2BrowningMetal>(), {{0, 1}}},
        {"M2BrowningOffset", &F::M2BrowningOffset, {{-100, 100}}},
        {"M2BrowningFlash", &F::M2BrowningFlash, {{0, 10}}},
        {"MiniGunPrimary", platform::TuneOpaque<F, &F::MiniGunPrimary>(), {{0, 1}}},
        {"MiniGunSecondary", platform::TuneOpaque<F, &F::MiniGunSecondary>(), {{0, 1}}},
        {"MiniGunMetal", platform::TuneOpaque<F, &F::MiniGunMetal>(), {{0, 1}}},
        {"MiniGunOffset", &F::MiniGunOffset, {{-100, 100}}},
        {"MiniGunFlash", &F::MiniGunFlash, {{0, 10}}},
    });
    return table;
  }
};

// `gun`'s paints from the section "gunLook".
GunColors ReadGunColors(const platform::SceneValues& values, Gun gun);

class GunSetColor;

struct GunModel {
  platform::GameObject* root = nullptr;
  GunSetColor* colors = nullptr;           // the model's primary and secondary slots
  platform::GameObject* muzzle = nullptr;  // the tip of the barrel, facing +Z
  LocalRotate3DObject* barrel = nullptr;   // the MiniGun's spinning barrels; else none
};

// The model file of `gun` ("rifle", "heavy_gun", "rotary_gun").
std::string_view GunModelName(Gun gun);

// Builds `gun`'s model under `parent`.
GunModel BuildGunModel(platform::GameObject& parent, Gun gun, const GunColors& colors);

}  // namespace tarnfell
