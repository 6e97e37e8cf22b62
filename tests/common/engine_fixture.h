#pragma once
// Fixtures for tests that drive the engine: frame stepping, a scripted random
// source, and a fake clock for the real-time loop.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/random.h"

namespace tests {

// The frame time the engine tests use unless they say otherwise: one physics
// step per frame.
inline constexpr float kFrame = 0.02f;

// Runs `frames` frames of `dt` on `engine`.
inline void Frames(platform::Engine& engine, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) engine.Step(dt);
}

// Steps until `done()` is true or `maxFrames` have run; returns frames run,
// or -1 when it never became true.
template <class F>
int FramesUntil(platform::Engine& engine, F done, int maxFrames = 100000, float dt = kFrame) {
  for (int i = 1; i <= maxFrames; ++i) {
    engine.Step(dt);
    if (done()) return i;
  }
  return -1;
}

// A random source that gives queued values first: Range(int) pops `ints`,
// Range(float) pops `floats`, Value pops `units`; each falls back to a seeded
// generator when its queue is empty.
class ScriptedRandom : public platform::RandomSource {
 public:
  explicit ScriptedRandom(uint32_t seed = 1) : state_(seed ? seed : 1) {}
  std::deque<int> ints;
  std::deque<float> floats;
  std::deque<float> units;
  std::deque<uint32_t> words;

  uint32_t NextU32() override;
  float NextUnit() override;
  int RangeInt(int a, int b) override;
  float RangeFloat(float a, float b) override;

 private:
  uint32_t state_;
};

// Puts a source in place for the life of the object, then restores a seeded
// default (seed 5489, as at program start).
class ScopedRandom {
 public:
  explicit ScopedRandom(std::shared_ptr<platform::RandomSource> source);
  // Shorthand: a fresh ScriptedRandom, reachable through script().
  ScopedRandom();
  ~ScopedRandom();
  ScriptedRandom& script() { return *scripted_; }

 private:
  std::shared_ptr<ScriptedRandom> scripted_;
};

// A clock for RealTimeLoop that moves only when told.
class FakeClock {
 public:
  using Clock = platform::RealTimeLoop::Clock;
  Clock::time_point now() const { return now_; }
  void Advance(double seconds) {
    now_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }
  // Options that read this clock and record sleeps instead of sleeping.
  platform::RealTimeLoop::Options Options();
  std::vector<double> sleeps;  // seconds asked for

 private:
  Clock::time_point now_{std::chrono::seconds(1000)};
};

}  // namespace tests
