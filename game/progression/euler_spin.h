#pragma once
// Adds Euler angles to a transform's local rotation frame after frame.
// Reading the angles back from the rotation each frame would fold them
// (a pitch past 90 degrees reads back as a smaller one, and the spin would
// turn back on itself), so the angles written last are kept and used again
// while nobody else has turned the object.

#include "platform/engine/transform.h"

namespace tarnfell {

class EulerSpin {
 public:
  void Add(platform::Transform& t, const platform::Vec3& degrees);

 private:
  platform::Vec3 euler_{0, 0, 0};
  platform::Quat written_{0, 0, 0, 0};
};

}  // namespace tarnfell
