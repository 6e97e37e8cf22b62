/*
 * Keeps a renderer's material slots, with owned_ marking those whose material was copied for it
 * alone. Both lists must keep the same length.
 */
#include "platform/render/mesh_renderer.h"

namespace platform {

MaterialPtr MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> m) {
  materials_ = std::move(m);
  owned_.assign(materials_.size(), false);
}

// The reference stays good while the slot keeps that material; setting a shared one may destroy
// it.
Material& MeshRenderer::GetMaterial(size_t index) {
  while (materials_.size() <= index) {
    // Only the pointer is repeated; the slots in between stay shared.
    materials_.push_back(materials_.empty() ? MakeMaterial(Color::White()) : materials_.back());
    owned_.push_back(false);
  }
  if (!materials_[index]) materials_[index] = MakeMaterial(Color::White());
  if (!owned_[index]) {
    materials_[index] = std::make_shared<Material>(*materials_[index]);
    owned_[index] = true;
  }
  return *materials_[index];
}

}  // namespace platform
