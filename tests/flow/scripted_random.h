#pragma once
// A random source whose draws the test chooses, installed for a scope.
// Compute UnitFor before installing one: it swaps the source while probing.

#include <cmath>
#include <deque>
#include <memory>
#include <utility>

#include "platform/engine/random.h"

namespace tests::flow {

class ScriptedDraws : public platform::RandomSource {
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

  // A unit draw u for which Random::Range(a, b) gives exactly `target`,
  // found by asking Range itself, so that its rounding is the one matched.
  static float UnitFor(float a, float b, float target) {
    auto probe = std::make_shared<ScriptedDraws>();
    platform::Random::SetSource(probe);
    float u = (target - a) / (b - a);
    for (int i = 0; i < 256; ++i) {
      probe->units = {u};
      const float got = platform::Random::Range(a, b);
      if (got == target) break;
      u = std::nextafter(u, got < target ? 2.0f : -1.0f);
    }
    platform::Random::SetSource(nullptr);
    return u;
  }
};

// Puts a ScriptedDraws in place for its lifetime.
class ScopedDraws {
 public:
  ScopedDraws() : source_(std::make_shared<ScriptedDraws>()) { platform::Random::SetSource(source_); }
  ~ScopedDraws() { platform::Random::SetSource(nullptr); }
  ScriptedDraws& operator*() const { return *source_; }
  ScriptedDraws* operator->() const { return source_.get(); }

 private:
  std::shared_ptr<ScriptedDraws> source_;
};

}  // namespace tests::flow
