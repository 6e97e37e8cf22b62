#include "platform/window/realtime_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/render/png.h"

#if __has_include("platform/engine/frame_loop.h")
#include "platform/engine/frame_loop.h"
#define TF_ENGINE_FRAME_LOOP 1
#endif

namespace platform {
namespace {

// Called after each frame's step: the screenshot, then the swap.
bool Present(Window& window, const RealtimeOptions& o, int frame, RealtimeResult& result) {
  const bool lastFrame = o.frames > 0 && frame >= o.frames;
  if (lastFrame && !o.screenshot.empty()) {
    const PixelImage img = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    result.screenshotWritten = WritePng(o.screenshot, img, &result.error);
  }
  window.Present();
  return !window.quitRequested();
}

}  // namespace

RealtimeResult RunRealtime(Engine& engine, Window& window, const RealtimeOptions& o) {
  RealtimeResult result;
#ifdef TF_ENGINE_FRAME_LOOP
  RealTimeLoop::Options lo;
  lo.maxFrameTime = o.maxFrameTime;
  lo.minFrameTime = window.vsync() ? 0.0f : o.minFrameTime;
  lo.maxFrames = o.frames > 0 ? static_cast<uint64_t>(o.frames) : 0;
  RealTimeLoop loop(engine, lo);
  loop.SetPresent([&] { return Present(window, o, static_cast<int>(loop.framesRun()), result); });
  result.frames = static_cast<int>(loop.Run());
#else
  // The same loop, for an engine without its own real-time loop.
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  float dt = 1.0f / 60.0f;
  while (!engine.quitRequested()) {
    engine.Step(dt);
    ++result.frames;
    if (!Present(window, o, result.frames, result)) engine.RequestQuit();
    if (o.frames > 0 && result.frames >= o.frames) break;
    auto now = Clock::now();
    if (!window.vsync() && o.minFrameTime > 0) {
      const auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(o.minFrameTime));
      if (now < due) {
        std::this_thread::sleep_until(due);
        now = Clock::now();
      }
    }
    dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, o.maxFrameTime);
    last = now;
  }
#endif
  return result;
}

}  // namespace platform
