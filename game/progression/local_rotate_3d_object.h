#pragma once
// Turns its object about `axis` at `speed` degrees per second of game time,
// in local space, while enabled (a spinning gun barrel, a turning model).

#include "platform/engine/engine.h"

namespace tarnfell {

class LocalRotate3DObject : public platform::Component {
 public:
  float speed = 0;                     // degrees per second
  platform::Vec3 axis{0, 0, 1};

 private:
  void Update() override {
    // A turn in its own frame: the same as adding to the local angles about
    // one axis, without reading angles back from a rotation.
    transform().Rotate(axis * (speed * platform::Time::deltaTime()), platform::Space::Self);
  }
};

}  // namespace tarnfell
