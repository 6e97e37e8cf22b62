#pragma once
// Draws a mesh with the object's transform, one material per slot.
//
// Shared and own materials: `sharedMaterials` may be shared with other
// renderers. The first call of `material()` / `GetMaterial(i)` for a slot
// replaces that slot with a copy that only this renderer holds, and returns
// it; tinting it leaves every other renderer alone. Later calls return the
// same copy. Setting a shared material on a slot drops its copy.
//
// A mesh with one part draws every slot's material over the whole mesh in
// turn; only the first slot matters for the procedural shapes.

#include <vector>

#include "platform/engine/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  MeshPtr mesh;

  // Slot 0's material, shared or own; nullptr when there is none.
  MaterialPtr sharedMaterial() const;
  void SetSharedMaterial(MaterialPtr material);
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  size_t materialCount() const { return materials_.size(); }

  // This renderer's own copy of slot 0 (made on first use). With no material
  // at all, a new white one is made.
  Material& material() { return GetMaterial(0); }
  // This renderer's own copy of slot `index`; out-of-range indexes grow the
  // slot list with copies of the last material (white when empty).
  Material& GetMaterial(size_t index);
  bool OwnsMaterial(size_t index) const { return index < owned_.size() && owned_[index]; }

  // Skip this renderer without disabling the component's other uses.
  bool visible = true;

 private:
  std::vector<MaterialPtr> materials_;
  std::vector<bool> owned_;
};

// Skinned meshes are drawn like plain ones (no bones).
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace platform
