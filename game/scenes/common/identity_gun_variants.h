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

// Adds the four variants of `gun` (the model file "<gun's model>_variants",
// a part per element) under `model`, inactive, and a SkinManager that
// switches them to `skinOwner`. Each variant's colour set covers the
// model's (`modelColours`, when given: the parts that take an item's
// colours) and its own fittings.
identity::SkinManager& AddElementVariants(platform::GameObject& skinOwner, platform::GameObject& model,
                                          const GunSetColor* modelColours, Gun gun);

// The player's gun: the variants beside `model`, the SkinManager on `gun`
// (the object above the model).
identity::SkinManager& AddPlayerGunVariants(platform::GameObject& gun, const GunModel& model, Gun kind);

// The item previews' model: a camera on the root, looking along +Z at the
// equipped gun (as it is when the copy is made) with its variants, placed
// by the "GunPreview" section ("<gun>Position", "<gun>Euler").
platform::Prefab GunPreviewPrefab(const platform::SceneValues& values);

}  // namespace tarnfell
