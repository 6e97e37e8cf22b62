#pragma once
// A curve of floats over time: keys sorted by time, linear between them,
// held flat before the first and after the last key.

#include <vector>

namespace platform {

class AnimationCurve {
 public:
  struct Key {
    float time;
    float value;
  };
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Smooth start and end (smoothstep) from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // 0 when there are no keys.
  float Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
  bool smooth_ = false;
};

}  // namespace platform
