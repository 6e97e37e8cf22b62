/*
 * Colours a gun from an item: the primary and secondary colours each go to their own list of
 * renderers and material slots.
 */
#include "game/progression/gun_set_color.h"

#include "platform/render/mesh_renderer.h"
#include "sdk/dna/kelto_dna_default_item.h"

namespace tarnfell {
namespace {

void Tint(const std::vector<GunSetColor::MaterialData>& list, const platform::Color& color) {
  for (const auto& data : list) {
    platform::MeshRenderer* r = data.meshRender.get();
    if (!r) continue;
    // Slots the renderer lacks are skipped: with two materials, 0 and 1 are tinted while -1 and 2
    // are passed over.
    for (int slot : data.id)
      if (slot >= 0 && static_cast<size_t>(slot) < r->materialCount())
        r->GetMaterial(static_cast<size_t>(slot)).color = color;
  }
}

}  // namespace

void GunSetColor::SetColor(const KeltoEntities::DNA::KeltoDNADefaultItem& item) {
  Tint(primaryMaterial, item.primary_color);
  Tint(secundaryMaterial, item.secondary_color);
}

}  // namespace tarnfell
