/*
 * Sums the turns in `euler_`, wrapped to 0 up to 360 (350 plus 20 gives 10), and writes them to
 * the transform.
 */
#include "game/progression/euler_spin.h"

#include <cmath>

namespace tarnfell {

void EulerSpin::Add(platform::Transform& t, const platform::Vec3& degrees) {
  const platform::Quat now = t.localRotation();
  // A quaternion and its negative are the same rotation, hence the absolute value. `written_`
  // starts all zero, so the first call gets 0 here and reads the transform's angles.
  if (std::abs(glm::dot(now, written_)) < 0.999999f) euler_ = t.localEulerAngles();
  euler_ = glm::mod(euler_ + degrees, 360.0f);
  t.SetLocalEulerAngles(euler_);
  written_ = t.localRotation();
}

}  // namespace tarnfell
