#pragma once
// Test support: steps an engine in real time until something happened, with
// a wall-clock bound so that a test never hangs.

#include <chrono>
#include <thread>

#include "platform/engine/engine.h"

namespace integration {

template <class F>
bool PumpUntil(platform::Engine& engine, F done, double seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Step(0.016f);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Steps for a while, for checks that something does not happen.
inline void PumpFor(platform::Engine& engine, double seconds) {
  PumpUntil(engine, [] { return false; }, seconds);
}

}  // namespace integration
