#pragma once
// Hides the gun's meshes for a moment each time the component is enabled
// (the gun comes up into view): every plain and skinned mesh renderer on the
// object and its active descendants is disabled, and enabled again 0.1 s
// later.

#include <vector>

#include "platform/engine/engine.h"

namespace platform {
class MeshRenderer;
}

namespace tarnfell {

class GunSway : public platform::Component {
 private:
  void OnEnable() override;
  void LateEnable();

  std::vector<platform::Handle<platform::MeshRenderer>> hidden_;
};

}  // namespace tarnfell
