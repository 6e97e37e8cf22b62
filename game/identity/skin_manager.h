#pragma once
// Dresses a gun model with an item: the item's element picks which variant
// of the model is shown (one per element), and the item's two colours tint
// it. Only one variant is active after a call; each call replaces the last
// look. Colours go into the renderers' own material copies, so copies of the
// model (the inventory's previews) never tint each other.

#include <vector>

#include "game/identity/kelto_element.h"
#include "game/player/gun_skin.h"
#include "platform/engine/engine.h"
#include "sdk/dna/kelto_dna_default_item.h"

namespace platform {
class MeshRenderer;
}

namespace tarnfell::identity {

struct KeltoSkinUIObjectConfig {
  KeltoElementEnum element = KeltoElementEnum::Air;
  platform::Handle<platform::GameObject> skinObject;  // the variant, carrying a GunSetColor
};

// The player's gun is dressed through it (Player::skinManager).
class SkinManager : public GunSkin {
 public:
  // ---- Scene-set ----
  std::vector<KeltoSkinUIObjectConfig> reactiveObjectSkins;
  platform::Handle<platform::MeshRenderer> meshMaterialToOverride;        // optional: takes primary_color
  platform::Handle<platform::MeshRenderer> secondmeshMaterialToOverride;  // optional: takes secondary_color
  int primaryMaterialID = 0;
  int secondaryMaterialID = 0;

  // The variant shown now; empty at first.
  platform::Handle<platform::GameObject> currentActiveObject;

  // Shows the variant for the item's element in the item's colours. An
  // element that no entry has shows the first entry's variant (logged).
  void UpdateSkin(const KeltoEntities::DNA::KeltoDNADefaultItem& item) override;
};

}  // namespace tarnfell::identity
