/*
 * Hides the variant shown before, picks the one for the item's element, then tints and shows it.
 * The two optional override renderers are coloured afterwards, whether or not a variant was found.
 */
#include "game/identity/skin_manager.h"

#include <string>

#include "game/progression/gun_set_color.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"

namespace tarnfell::identity {

void SkinManager::UpdateSkin(const KeltoEntities::DNA::KeltoDNADefaultItem& item) {
  if (auto* shown = currentActiveObject.get()) shown->SetActive(false);
  const KeltoElementEnum element = ElementFromText(item.classical_element.value_or(""));
  const KeltoSkinUIObjectConfig* chosen = nullptr;
  // The first matching entry wins if an element is listed twice.
  for (const KeltoSkinUIObjectConfig& c : reactiveObjectSkins)
    if (c.element == element) {
      chosen = &c;
      break;
    }
  if (!chosen && !reactiveObjectSkins.empty()) {
    platform::Log::Warning("SkinManager: no " + std::string(ElementName(element)) + " variant on " +
                           gameObject().name() + "; showing the first one");
    chosen = &reactiveObjectSkins.front();
  }
  // With no entries at all the handle is emptied, so no variant is shown.
  currentActiveObject = chosen ? chosen->skinObject : platform::Handle<platform::GameObject>();
  if (auto* variant = currentActiveObject.get()) {
    // Tinted while still hidden, so the variant does not appear in its former colours.
    if (auto* tint = variant->GetComponent<GunSetColor>()) tint->SetColor(item);
    variant->SetActive(true);
  }
  // A negative material index is raised to 0 before the cast, which would otherwise turn -1 into a
  // huge slot number.
  if (auto* r = meshMaterialToOverride.get())
    r->GetMaterial(static_cast<size_t>(std::max(0, primaryMaterialID))).color = item.primary_color;
  if (auto* r = secondmeshMaterialToOverride.get())
    r->GetMaterial(static_cast<size_t>(std::max(0, secondaryMaterialID))).color = item.secondary_color;
}

}  // namespace tarnfell::identity
