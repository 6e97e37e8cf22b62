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

namespace tarnfell {

struct GunColors {
  platform::Color primary{0.22f, 0.24f, 0.27f};
  platform::Color secondary{0.42f, 0.3f, 0.18f};
  platform::Color metal{0.1f, 0.1f, 0.11f};
};

// Read from the look section "gunLook": "<gun>Primary", "<gun>Secondary",
// "<gun>Metal".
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
