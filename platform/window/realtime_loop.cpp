/*
 * Maps RealtimeOptions onto a RealTimeLoop and gives it a per-frame callback that takes the last
 * frame's screenshot, swaps, and returns false once the window was asked to quit.
 */
#include "platform/window/realtime_loop.h"

#include "platform/engine/frame_loop.h"
#include "platform/render/png.h"

namespace platform {
namespace {

// Called after each frame's step: the screenshot, then the swap.
bool Present(Window& window, const RealtimeOptions& o, int frame, RealtimeResult& result) {
  const bool lastFrame = o.frames > 0 && frame >= o.frames;
  if (lastFrame && !o.screenshot.empty()) {
    // Read before the swap, since the back buffer's contents are undefined after it.
    const PixelImage img = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    result.screenshotWritten = WritePng(o.screenshot, img, &result.error);
  }
  window.Present();
  return !window.quitRequested();
}

}  // namespace

RealtimeResult RunRealtime(Engine& engine, Window& window, const RealtimeOptions& o) {
  RealtimeResult result;
  RealTimeLoop::Options lo;
  lo.maxFrameTime = o.maxFrameTime;
  lo.minFrameTime = window.vsync() ? 0.0f : o.minFrameTime;
  // A negative count must become 0 first, or the unsigned cast would make it huge.
  lo.maxFrames = o.frames > 0 ? static_cast<uint64_t>(o.frames) : 0;
  RealTimeLoop loop(engine, lo);
  loop.SetPresent([&] { return Present(window, o, static_cast<int>(loop.framesRun()), result); });
  result.frames = static_cast<int>(loop.Run());
  return result;
}

}  // namespace platform
