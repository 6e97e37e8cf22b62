#pragma once
// The two ways to drive an Engine frame by frame.
//
// RunHeadless: a fixed number of frames of a chosen length, as tests and
// `tarnfell --headless` want; the same seed and inputs give the same run.
//
// RealTimeLoop: measures each frame's real length with a steady clock and
// steps the engine by it until quit is requested. Gaps longer than
// maxFrameTime (a debugger stop, a suspended window) count as maxFrameTime, so
// the game neither jumps nor spirals. After each frame it calls the present
// hook: the window backend swaps buffers there and waits for vsync, and may
// ask to quit by returning false.

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class Engine;

// Runs up to `frames` frames of `dt` seconds, stopping early once quit is
// requested. Returns the number of frames run.
int RunHeadless(Engine& engine, int frames, float dt);

class RealTimeLoop {
 public:
  using Clock = std::chrono::steady_clock;

  struct Options {
    // Longest frame time handed to the engine, in seconds.
    float maxFrameTime = 0.25f;
    // Length of the first frame, which has no previous one to measure from.
    float firstFrameTime = 1.0f / 60.0f;
    // Shortest frame: without vsync the loop sleeps up to this (0: no cap).
    float minFrameTime = 0.0f;
    // Stop after this many frames (0: run until quit is requested).
    uint64_t maxFrames = 0;
    // The clock; tests put a scripted one here.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    // Sleeps for the given time; tests replace it.
    std::function<void(Clock::duration)> sleep;
  };

  explicit RealTimeLoop(Engine& engine);
  RealTimeLoop(Engine& engine, Options options);

  // Called after each frame; returning false requests quit.
  void SetPresent(std::function<bool()> present) { present_ = std::move(present); }

  // Runs frames until quit is requested (or maxFrames). Returns frames run.
  uint64_t Run();
  // One frame: measure, clamp, step, present. False once quit is requested.
  bool RunFrame();

  // The frame time handed to the engine for the last frame, seconds.
  float lastFrameTime() const { return lastFrameTime_; }
  uint64_t framesRun() const { return frames_; }

 private:
  Engine& engine_;
  Options options_;
  std::function<bool()> present_;
  Clock::time_point last_{};
  bool started_ = false;
  float lastFrameTime_ = 0.0f;
  uint64_t frames_ = 0;
};

}  // namespace platform
