#pragma once
// Tints a gun model in an item's two colours. Each entry names a renderer
// and the material slots of it that take the colour; the renderer's own
// copies are tinted, so other objects sharing the material keep theirs.

#include <vector>

#include "platform/engine/engine.h"

namespace platform {
class MeshRenderer;
}
namespace KeltoEntities::DNA {
class KeltoDNADefaultItem;
}

namespace tarnfell {

class GunSetColor : public platform::Component {
 public:
  struct MaterialData {
    platform::Handle<platform::MeshRenderer> meshRender;
    std::vector<int> id;  // material slots of meshRender
  };
  std::vector<MaterialData> primaryMaterial;
  std::vector<MaterialData> secundaryMaterial;

  // primary_color on every primary slot, then secondary_color on every
  // secondary one. Entries whose renderer is gone, and slots the renderer
  // does not have, are skipped.
  void SetColor(const KeltoEntities::DNA::KeltoDNADefaultItem& item);
};

}  // namespace tarnfell
