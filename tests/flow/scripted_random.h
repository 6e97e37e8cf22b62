#pragma once
// A random source whose draws the test chooses, installed for a scope.

#include <cmath>
#include <deque>
#include <memory>
#include <utility>

#include "platform/engine/random.h"

namespace tests {

class ScriptedRandom : public platform::RandomSource {
 public:
  // Raw 32-bit draws: an integer drawn with Range(a, b) from v < 2^32 - (2^32 mod span)
  // comes out as a + v mod span.
  std::deque<uint32_t> words;
  // Draws in [0, 1] for float ranges.
  std::deque<float> units;

  uint32_t NextU32() override {
    if (words.empty()) return 0;
    const uint32_t v = words.front();
    words.pop_front();
    return v;
  }
  float NextUnit() override {
    if (units.empty()) return 0;
    const float v = units.front();
    units.pop_front();
    return v;
  }

  // A unit draw u for which Random::Range(a, b) gives exactly `target`.
  static float UnitFor(float a, float b, float target) {
    float u = (target - a) / (b - a);
    for (int i = 0; i < 64 && a + (b - a) * u != target; ++i)
      u = std::nextafter(u, a + (b - a) * u < target ? 2.0f : -1.0f);
    return u;
  }
};

// Puts a ScriptedRandom in place for its lifetime.
class ScopedRandom {
 public:
  ScopedRandom() : source_(std::make_shared<ScriptedRandom>()) { platform::Random::SetSource(source_); }
  ~ScopedRandom() { platform::Random::SetSource(nullptr); }
  ScriptedRandom& operator*() const { return *source_; }
  ScriptedRandom* operator->() const { return source_.get(); }

 private:
  std::shared_ptr<ScriptedRandom> source_;
};

}  // namespace tests
