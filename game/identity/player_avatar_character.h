#pragma once
// Dresses a character model with an avatar: its mask and hat outfits, its
// skin colour (primary_color) and its shirt colour (the custom
// secondary_color), and turns the model slowly for display, on unscaled time
// so that it turns in a paused menu too. Of the avatar's other attributes
// none reaches the model.
//
// SetupSkin replaces the previous look completely; colours go into the
// renderers' own material copies, so preview copies never tint each other.
// An outfit key that no entry names shows nothing for that slot (logged).

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"

namespace platform {
class SkinnedMeshRenderer;
}

namespace tarnfell::identity {

// "PlayerAvatarCharacter": how fast a drag turns the figure.
struct AvatarTurnFields {
  float turnSpeed = 50.0f;  // degrees per unscaled second about Y

  static const platform::TuningTable<AvatarTurnFields>& Tuning() {
    static const platform::TuningTable<AvatarTurnFields> table(
        "PlayerAvatarCharacter", {{"turnSpeed", &AvatarTurnFields::turnSpeed, {{-3600, 3600}}}});
    return table;
  }
};

class PlayerAvatarCharacter : public platform::Component, public AvatarTurnFields {
 public:
  struct PlayerAvatarObjectConfig {
    std::string stringKey;  // a mask or hat key as the DNA decodes it
    platform::Handle<platform::GameObject> outfitObject;
  };

  // ---- Scene-set ----
  std::vector<PlayerAvatarObjectConfig> outfitsConfig;
  platform::Handle<platform::GameObject> baseModelToRotate;  // optional; carries the outline
  platform::Handle<platform::SkinnedMeshRenderer> shirtRenderer;
  platform::Handle<platform::SkinnedMeshRenderer> skinRenderer;

  // The outfits shown now; empty for none.
  platform::Handle<platform::GameObject> currentMask;
  platform::Handle<platform::GameObject> currentHat;

  void SetupSkin(const Tarnfell::KeltoIntegration::KeltoDNACustomAvatar& equippedAvatar);

 private:
  void Update() override;
  // The outfit of the first entry whose key is exactly `key`.
  platform::GameObject* Outfit(const std::string& key) const;
};

// Marks a character model (the avatar previews' figure).
class PlayerCharacterForUIRender : public platform::Component {};

}  // namespace tarnfell::identity
