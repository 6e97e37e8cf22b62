/*
 * Applies an avatar to the model in a fixed order: outfits first, then colours, then a rebuild of
 * the outline so that it fits the new parts. Update turns the model separately, frame by frame.
 */
#include "game/identity/player_avatar_character.h"

#include "game/identity/outline.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"

namespace tarnfell::identity {

platform::GameObject* PlayerAvatarCharacter::Outfit(const std::string& key) const {
  for (const PlayerAvatarObjectConfig& c : outfitsConfig)
    if (c.stringKey == key) return c.outfitObject.get();
  platform::Log::Warning("PlayerAvatarCharacter: no outfit for the key \"" + key + "\"");
  return nullptr;
}

void PlayerAvatarCharacter::SetupSkin(const Tarnfell::KeltoIntegration::KeltoDNACustomAvatar& equippedAvatar) {
  if (auto* mask = currentMask.get()) mask->SetActive(false);
  currentMask.Reset();
  // An absent or empty key means no mask and skips the lookup, so it logs no warning.
  if (equippedAvatar.mask && !equippedAvatar.mask->empty()) currentMask = Outfit(*equippedAvatar.mask);
  if (auto* hat = currentHat.get()) hat->SetActive(false);
  currentHat.Reset();
  if (equippedAvatar.hat && !equippedAvatar.hat->empty()) currentHat = Outfit(*equippedAvatar.hat);
  // Both old outfits are hidden before either new one is shown; otherwise an object that moves
  // from the hat slot to the mask slot would be switched off again.
  if (auto* hat = currentHat.get()) hat->SetActive(true);
  if (auto* mask = currentMask.get()) mask->SetActive(true);

  if (auto* skin = skinRenderer.get()) skin->material().color = equippedAvatar.primary_color;
  if (auto* shirt = shirtRenderer.get()) shirt->material().color = equippedAvatar.secondary_color;

  if (auto* model = baseModelToRotate.get())
    if (auto* outline = model->GetComponent<Outline>()) {
      // Disabling drops the old shells and enabling builds new ones, which also leaves the outline
      // enabled if it was off before.
      outline->SetEnabled(false);
      outline->SetEnabled(true);
    }
}

void PlayerAvatarCharacter::Update() {
  if (auto* model = baseModelToRotate.get()) {
    // A turn about the parent's vertical axis: the local Euler Y grows.
    platform::Transform& t = model->transform();
    // At the default 50 degrees per second, a frame of 0.02 seconds turns the model by 1 degree.
    t.SetLocalRotation(platform::AngleAxis(turnSpeed * platform::Time::unscaledDeltaTime(), platform::kUp) *
                       t.localRotation());
  }
}

}  // namespace tarnfell::identity
