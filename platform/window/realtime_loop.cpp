#include "platform/window/realtime_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/render/png.h"

namespace platform {

RealtimeResult RunRealtime(Engine& engine, Window& window, const RealtimeOptions& o) {
  using Clock = std::chrono::steady_clock;
  RealtimeResult result;
  auto last = Clock::now();
  float dt = 1.0f / 60.0f;
  while (!engine.quitRequested()) {
    engine.Step(dt);
    ++result.frames;
    if (window.quitRequested()) engine.RequestQuit();
    const bool lastFrame = o.frames > 0 && result.frames >= o.frames;
    if (lastFrame && !o.screenshot.empty()) {
      const PixelImage img = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
      result.screenshotWritten = WritePng(o.screenshot, img, &result.error);
    }
    window.Present();
    if (lastFrame) break;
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
  return result;
}

}  // namespace platform
