#pragma once
// Test support: steps an engine in real time until something happened,
// bounded by the wall clock so that a test never hangs.

#include <chrono>
#include <thread>

#include "platform/engine/engine.h"

namespace untrusted {

template <class F>
bool Pump(platform::Engine& engine, F done, double seconds = 30) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Step(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace untrusted
