#pragma once
// Keeps a scrolling piece's colliders and obstacles on only while it is in
// the play field, between minZ and maxZ: far ahead in the haze nothing can
// be shot or steered round, and the physics and navigation worlds need not
// follow it there.

#include <vector>

#include "platform/engine/engine.h"

namespace tarnfell {

class InPlayField : public platform::Component {
 public:
  float minZ = -20, maxZ = 140;
  std::vector<platform::Handle<platform::Component>> parts;

 private:
  void Start() override { Apply(Inside()); }
  void Update() override {
    const bool in = Inside();
    if (in != on_) Apply(in);
  }
  bool Inside() const {
    const float z = transform().position().z;
    return z >= minZ && z <= maxZ;
  }
  void Apply(bool on) {
    on_ = on;
    for (const auto& p : parts)
      if (p) p->SetEnabled(on);
  }

  bool on_ = true;
};

}  // namespace tarnfell
