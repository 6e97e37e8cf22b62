#pragma once
// The element variants of a gun model. Each variant is the element's
// fittings (Air: swept fins and a barrel ring; Water: rings of waves and a
// drop; Fire: flames along the top and a heat shroud; Earth: stone plates
// and a stone under the stock), laid beside the model, with a GunSetColor
// over the model's primary and secondary parts and its own. The model alone
// is the default look; a SkinManager shows one variant and tints the model.

#include <cstdint>
#include <string>

#include "game/identity/skin_manager.h"
#include "platform/engine/engine.h"
#include "platform/math/math.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

enum class Gun : int32_t;
struct GunModel;
class GunSetColor;

// Where a model's fittings go, in its own space (+Z the muzzle's way):
// the receiver's half length, half width and top, and the barrel's height
// and the z range it runs over.
struct GunFrame {
  float halfLength = 0.17f;
  float halfWidth = 0.035f;
  float top = 0.045f;
  float barrelY = 0.01f;
  float barrelStart = 0.38f;
  float barrelEnd = 0.62f;
};

// The frame named `name` in the "GunVariants" section ("<name>Frame": six
// numbers in the order above).
GunFrame ReadGunFrame(const platform::SceneValues& values, const std::string& name);

// Adds the four variants under `model` (inactive) and a SkinManager that
// switches them to `skinOwner`. Each variant's colour set covers the
// model's (`modelColours`, when given: the parts that take an item's
// colours) and its own fittings.
identity::SkinManager& AddElementVariants(platform::GameObject& skinOwner, platform::GameObject& model,
                                          const GunSetColor* modelColours, const GunFrame& frame);

// The player's gun: the variants beside `model`, the SkinManager on `gun`
// (the object above the model), the frames from the identity values.
identity::SkinManager& AddPlayerGunVariants(platform::GameObject& gun, const GunModel& model, Gun kind,
                                            const platform::SceneValues& identityValues);

// The item previews' model: a camera on the root, looking along +Z at the
// equipped gun (as it is when the copy is made) with its variants, placed
// by the "GunPreview" section ("<gun>Position", "<gun>Euler").
platform::Prefab GunPreviewPrefab(const platform::SceneValues& values);

}  // namespace tarnfell
