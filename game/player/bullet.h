#pragma once
// A tracer round: Initizlize sends it to a world point in 0.1 s. Nothing in
// the gun's shot makes bullets; scene content may.

#include "platform/engine/engine.h"

namespace tarnfell {

class Bullet : public platform::Component {
 public:
  void Initizlize(const platform::Vec3& point);
};

}  // namespace tarnfell
