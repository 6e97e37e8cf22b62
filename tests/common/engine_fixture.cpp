/*
 * Makes randomness and time predictable: ScriptedRandom serves queued values before falling back,
 * ScopedRandom installs a source for its lifetime, and FakeClock turns sleeps into recorded jumps
 * of its own time.
 */
#include "tests/common/engine_fixture.h"

namespace tests {

// The state must never be zero, since shifts and xors would keep it there; the constructor turns
// seed 0 into 1.
uint32_t ScriptedRandom::NextU32() {
  if (!words.empty()) {
    const uint32_t w = words.front();
    words.pop_front();
    return w;
  }
  // xorshift32: small, fixed, the same everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

float ScriptedRandom::NextUnit() {
  if (!units.empty()) {
    const float u = units.front();
    units.pop_front();
    return u;
  }
  return RandomSource::NextUnit();
}

int ScriptedRandom::RangeInt(int a, int b) {
  if (!ints.empty()) {
    const int v = ints.front();
    ints.pop_front();
    return v;
  }
  return RandomSource::RangeInt(a, b);
}

float ScriptedRandom::RangeFloat(float a, float b) {
  if (!floats.empty()) {
    const float v = floats.front();
    floats.pop_front();
    return v;
  }
  return RandomSource::RangeFloat(a, b);
}

ScopedRandom::ScopedRandom(std::shared_ptr<platform::RandomSource> source) {
  platform::Random::SetSource(std::move(source));
}
ScopedRandom::ScopedRandom() : scripted_(std::make_shared<ScriptedRandom>()) {
  platform::Random::SetSource(scripted_);
}
ScopedRandom::~ScopedRandom() { platform::Random::SetSource(nullptr); }

platform::RealTimeLoop::Options FakeClock::Options() {
  platform::RealTimeLoop::Options o;
  // Both callbacks hold `this`, so the clock must outlive any loop using these options. Sleeping
  // moves now_ forward without waiting.
  o.now = [this] { return now_; };
  o.sleep = [this](Clock::duration d) {
    sleeps.push_back(std::chrono::duration<double>(d).count());
    now_ += d;
  };
  return o;
}

}  // namespace tests
