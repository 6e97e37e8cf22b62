/*
 * Clamps weight before multiplying: weight 2 with alpha 0.5 gives 0.5.
 */
#include "platform/render/post_process_volume.h"

#include <algorithm>

namespace platform {

float PostProcessVolume::strength() const {
  return std::clamp(std::clamp(weight, 0.0f, 1.0f) * tint.a, 0.0f, 1.0f);
}

}  // namespace platform
