/*
 * Looks up the avatar figure's paints by slot name and the guns' preview poses by gun, and ties
 * the tuning tables to the sections of the "Identity" data file. Registration links a section name
 * to the fields it may hold; the screens' builders then apply the same sections to structs of
 * those types. A figure slot is listed twice here, once for lookup and once for tuning, so a new
 * one needs its field and an entry in both lists.
 */
#include "game/scenes/common/identity_tables.h"

#include <utility>

#include "game/identity/kelto_inventory_selection_button.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/identity/login_card_texts.h"
#include "game/identity/outline.h"
#include "game/identity/player_avatar_character.h"
#include "game/scenes/common/identity_ui.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

// Compares whole names, case included, so "gas_mask" never matches "gas_mask_lens". The pointer
// returned leads into this object: it shows later changes to the field and must not outlive the
// object.
const platform::Color* AvatarFigureFields::Paint(std::string_view slot) const {
  using F = AvatarFigureFields;
  // Pointers to members name a field without naming an object, so one static list serves every
  // instance.
  static const std::pair<std::string_view, platform::Color F::*> slots[] = {
      {"skin", &F::skin},
      {"shirt", &F::shirt},
      {"trousers", &F::trousers},
      {"shoes", &F::shoes},
      {"eyes", &F::eyes},
      {"bandana", &F::bandana},
      {"gas_mask", &F::gas_mask},
      {"gas_mask_lens", &F::gas_mask_lens},
      {"skull", &F::skull},
      {"skull_dark", &F::skull_dark},
      {"visor_band", &F::visor_band},
      {"visor", &F::visor},
      {"balaclava", &F::balaclava},
      {"balaclava_slot", &F::balaclava_slot},
      {"cap", &F::cap},
      {"helmet", &F::helmet},
      {"beanie", &F::beanie},
      {"beanie_pom", &F::beanie_pom},
      {"top_hat", &F::top_hat},
      {"top_hat_band", &F::top_hat_band},
      {"cowboy", &F::cowboy},
      {"cowboy_band", &F::cowboy_band},
  };
  for (const auto& [name, member] : slots)
    if (name == slot) return &(this->*member);
  // Callers have to check for this before they read the colour.
  return nullptr;
}

// The table is built on the first call, and later calls return the same one, so the reference
// stays good while the program runs.
const platform::TuningTable<AvatarFigureFields>& AvatarFigureFields::Tuning() {
  using F = AvatarFigureFields;
  // The visor alone is bound as a whole colour, because its alpha matters: it is 0.75 by default.
  // The other slots go through TuneOpaque. The range of 0 to 1 is the same for all of them.
  static const platform::TuningTable<F> table("AvatarFigure", {
        {"skin", platform::TuneOpaque<F, &F::skin>(), {{0, 1}}},
        {"shirt", platform::TuneOpaque<F, &F::shirt>(), {{0, 1}}},
        {"trousers", platform::TuneOpaque<F, &F::trousers>(), {{0, 1}}},
        {"shoes", platform::TuneOpaque<F, &F::shoes>(), {{0, 1}}},
        {"eyes", platform::TuneOpaque<F, &F::eyes>(), {{0, 1}}},
        {"bandana", platform::TuneOpaque<F, &F::bandana>(), {{0, 1}}},
        {"gas_mask", platform::TuneOpaque<F, &F::gas_mask>(), {{0, 1}}},
        {"gas_mask_lens", platform::TuneOpaque<F, &F::gas_mask_lens>(), {{0, 1}}},
        {"skull", platform::TuneOpaque<F, &F::skull>(), {{0, 1}}},
        {"skull_dark", platform::TuneOpaque<F, &F::skull_dark>(), {{0, 1}}},
        {"visor_band", platform::TuneOpaque<F, &F::visor_band>(), {{0, 1}}},
        {"visor", &F::visor, {{0, 1}}},
        {"balaclava", platform::TuneOpaque<F, &F::balaclava>(), {{0, 1}}},
        {"balaclava_slot", platform::TuneOpaque<F, &F::balaclava_slot>(), {{0, 1}}},
        {"cap", platform::TuneOpaque<F, &F::cap>(), {{0, 1}}},
        {"helmet", platform::TuneOpaque<F, &F::helmet>(), {{0, 1}}},
        {"beanie", platform::TuneOpaque<F, &F::beanie>(), {{0, 1}}},
        {"beanie_pom", platform::TuneOpaque<F, &F::beanie_pom>(), {{0, 1}}},
        {"top_hat", platform::TuneOpaque<F, &F::top_hat>(), {{0, 1}}},
        {"top_hat_band", platform::TuneOpaque<F, &F::top_hat_band>(), {{0, 1}}},
        {"cowboy", platform::TuneOpaque<F, &F::cowboy>(), {{0, 1}}},
        {"cowboy_band", platform::TuneOpaque<F, &F::cowboy_band>(), {{0, 1}}},
  });
  return table;
}

// The switch has no default, so a compiler can warn when a new gun lacks a case. AR breaks out to
// the last return, which also catches a value outside the enum: such a gun stands where the AR
// does, by default at {-0.06, 0, 1.75}.
platform::Vec3 GunPreviewFields::Position(Gun gun) const {
  switch (gun) {
    case Gun::M2Browning: return M2BrowningPosition;
    case Gun::MiniGun: return MiniGunPosition;
    case Gun::AR: break;
  }
  return ARPosition;
}

// Falls back to the AR just as Position does, so the two give a matching pose when asked for the
// same gun. The default angles are {12, 62, 0} for all three guns.
platform::Vec3 GunPreviewFields::Euler(Gun gun) const {
  switch (gun) {
    case Gun::M2Browning: return M2BrowningEuler;
    case Gun::MiniGun: return MiniGunEuler;
    case Gun::AR: break;
  }
  return AREuler;
}

// Each section name must be spelled as the builders spell it when they ask for the section, such
// as "palette" in lower case.
void RegisterIdentityTables() {
  using platform::SceneValues;
  const std::string scene = "Identity";
  SceneValues::RegisterTable(scene, "palette", identity_ui::Palette::Tuning());
  SceneValues::RegisterTable(scene, "KeltoManager", identity::KeltoManagerFields::Tuning());
  // A section may have more than one table, each for a different struct. Here one covers the
  // selected slot and the next the motion.
  SceneValues::RegisterTable(scene, "KeltoUIController", identity::SelectedSlotFields::Tuning());
  SceneValues::RegisterTable(scene, "KeltoUIController", identity::KeltoUIMotion::Tuning());
  SceneValues::RegisterTable(scene, "KeltoInventorySelectionButton", identity::SlotTextureFields::Tuning());
  // Shares its section with the slot textures. With the default first layer of 8, slots 0 to 3
  // preview on layers 8 to 11.
  SceneValues::RegisterTable(scene, "KeltoInventorySelectionButton", SlotGridFields::Tuning());
  SceneValues::RegisterTable(scene, "PlayerAvatarCharacter", identity::AvatarTurnFields::Tuning());
  SceneValues::RegisterTable(scene, "Outline", identity::OutlineFields::Tuning());
  SceneValues::RegisterTable(scene, "AvatarFigure", AvatarFigureFields::Tuning());
  SceneValues::RegisterTable(scene, "AvatarPreview", AvatarPreviewFields::Tuning());
  SceneValues::RegisterTable(scene, "InventoryPanel", InventoryPanelFields::Tuning());
  SceneValues::RegisterTable(scene, "IdentityPanel", IdentityPanelFields::Tuning());
  SceneValues::RegisterTable(scene, "IdentityCanvas", IdentityCanvasFields::Tuning());
  SceneValues::RegisterTable(scene, "PreviewStage", PreviewStageFields::Tuning());
  // The overlay's look and its login texts are applied from this one section, so their field names
  // should stay distinct, or one value would feed both structs.
  SceneValues::RegisterTable(scene, "KeltoLoginOverlay", LoginOverlayFields::Tuning());
  SceneValues::RegisterTable(scene, "KeltoLoginOverlay", identity::LoginCardTexts::Tuning());
  SceneValues::RegisterTable(scene, "KeltoLoginCTA", LoginCTAFields::Tuning());
  SceneValues::RegisterTable(scene, "GunPreview", GunPreviewFields::Tuning());
}

}  // namespace tarnfell
