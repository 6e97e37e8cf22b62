/*
 * Blends colours and samples gradients, whose keys are kept in time order so that Evaluate can
 * scan them from the front.
 */
#include "platform/math/color.h"

#include <algorithm>

namespace platform {

Color Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys with equal times keep their given order and make a hard step between their
  // colours.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& x, const Key& y) { return x.time < y.time; });
}

Gradient::Gradient(const Color& from, const Color& to) : keys_{{0.0f, from}, {1.0f, to}} {}

Color Gradient::Evaluate(float time) const {
  if (keys_.empty()) return Color::White();
  if (time <= keys_.front().time) return keys_.front().color;
  if (time >= keys_.back().time) return keys_.back().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const Key& hi = keys_[i];
    if (time <= hi.time) {
      const Key& lo = keys_[i - 1];
      const float span = hi.time - lo.time;
      // Keys at 0.2 and 0.6 with time 0.3 give 0.1 / 0.4, a quarter of the way.
      return span <= 0 ? hi.color : Lerp(lo.color, hi.color, (time - lo.time) / span);
    }
  }
  return keys_.back().color;
}

}  // namespace platform
