/*
 * Sorts the keys once on construction, so that Evaluate can clamp at both ends and scan for the
 * pair of keys around a time.
 */
#include "platform/anim/curve.h"

#include <algorithm>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys with equal times keep the order given and form a step: at that exact time the
  // first one's value counts, just after it the last one's.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve c({{t0, v0}, {t1, v1}});
  c.smooth_ = true;
  return c;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  for (size_t i = 1; i < keys_.size(); ++i) {
    if (time > keys_[i].time) continue;
    const Key& lo = keys_[i - 1];
    const Key& hi = keys_[i];
    const float span = hi.time - lo.time;
    if (span <= 0) return hi.value;
    float u = (time - lo.time) / span;
    // Smoothstep turns u = 0.25 into 0.15625, so easing from 0 to 8 gives 1.25 there, where a
    // straight line gives 2.
    if (smooth_) u = u * u * (3 - 2 * u);
    return lo.value + (hi.value - lo.value) * u;
  }
  return keys_.back().value;
}

}  // namespace platform
