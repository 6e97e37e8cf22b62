/*
 * Steps an engine frame by frame, with a fixed frame time or with the time measured between two
 * clock readings. Run repeats RunFrame, which reads the clock, sleeps if the frame came too early,
 * steps the engine and then calls the present hook. Both loops test the quit flag before a step,
 * so an engine already asked to quit is not stepped again.
 */
#include "platform/engine/frame_loop.h"

#include <algorithm>
#include <thread>

#include "platform/engine/engine.h"

namespace platform {

int RunHeadless(Engine& engine, int frames, float dt) {
  int run = 0;
  for (; run < frames && !engine.quitRequested(); ++run) engine.Step(dt);
  return run;
}

RealTimeLoop::RealTimeLoop(Engine& engine) : RealTimeLoop(engine, Options{}) {}

RealTimeLoop::RealTimeLoop(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)) {
  if (!options_.now) options_.now = [] { return Clock::now(); };
  if (!options_.sleep) options_.sleep = [](Clock::duration d) { std::this_thread::sleep_for(d); };
}

bool RealTimeLoop::RunFrame() {
  if (engine_.quitRequested()) return false;
  Clock::time_point now = options_.now();
  float dt = options_.firstFrameTime;
  if (started_) {
    if (options_.minFrameTime > 0) {
      const auto minimum = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(options_.minFrameTime));
      if (now - last_ < minimum) {
        // With a minimum of 0.020 s and 0.015 s gone, this sleeps 0.005 s. The clock is read again
        // because a sleep can overrun.
        options_.sleep(minimum - (now - last_));
        now = options_.now();
      }
    }
    dt = std::chrono::duration<float>(now - last_).count();
  }
  started_ = true;
  last_ = now;
  // A clock that went nowhere (or backwards) gives a zero frame; a long gap
  // is cut to the maximum.
  lastFrameTime_ = std::clamp(dt, 0.0f, options_.maxFrameTime);
  engine_.Step(lastFrameTime_);
  ++frames_;
  if (present_ && !present_()) engine_.RequestQuit();
  return !engine_.quitRequested();
}

uint64_t RealTimeLoop::Run() {
  // Frames run before this call do not count towards maxFrames.
  const uint64_t start = frames_;
  while (RunFrame())
    if (options_.maxFrames && frames_ - start >= options_.maxFrames) break;
  return frames_ - start;
}

}  // namespace platform
