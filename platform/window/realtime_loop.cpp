/*
 * Runs an engine's frames for a window and gathers the result. RealtimeFrames turns the options
 * into loop options and gives the loop a callback that takes the screenshot, swaps and reports
 * whether to go on. RunRealtime() calls Frame() until the run ends; another host can call it at
 * its own pace.
 */
#include "platform/window/realtime_loop.h"

#include "platform/engine/frame_loop.h"
#include "platform/render/png.h"

namespace platform {
namespace {

// Called after each frame's step: the screenshot, then the swap.
bool Present(Window& window, const RealtimeOptions& o, int frame, RealtimeResult& result, bool swap) {
  // With frames at 0 no frame counts as the last, so no screenshot is written.
  const bool lastFrame = o.frames > 0 && frame >= o.frames;
  if (lastFrame && !o.screenshot.empty()) {
    // Read before the swap, since the back buffer's contents are undefined after it.
    const PixelImage img = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    result.screenshotWritten = WritePng(o.screenshot, img, &result.error);
  }
  if (swap) window.Present();
  return !window.quitRequested();
}

RealTimeLoop::Options LoopOptions(const Window& window, const RealtimeOptions& o) {
  RealTimeLoop::Options lo;
  lo.maxFrameTime = o.maxFrameTime;
  lo.minFrameTime = window.vsync() ? 0.0f : o.minFrameTime;
  if (o.fixedStep > 0) {
    // A clock that moves one step per reading: the loop reads it once a frame.
    lo.firstFrameTime = o.fixedStep;
    // Replaces the value set above, so fixed-step frames are not held back to a minimum length.
    lo.minFrameTime = 0;
    const auto step = std::chrono::duration_cast<RealTimeLoop::Clock::duration>(std::chrono::duration<double>(o.fixedStep));
    lo.now = [t = RealTimeLoop::Clock::time_point{}, step]() mutable { return t += step; };
  }
  return lo;
}

}  // namespace

RealtimeFrames::RealtimeFrames(Engine& engine, Window& window, RealtimeOptions options)
    : window_(window), options_(std::move(options)), loop_(engine, LoopOptions(window, options_)) {
  // The callback captures this object's address and reads presenting on each call, so the flag can
  // change between frames.
  loop_.SetPresent(
      [this] { return Present(window_, options_, static_cast<int>(loop_.framesRun()), result_, presenting); });
}

bool RealtimeFrames::Frame() {
  const bool more = loop_.RunFrame();
  result_.frames = static_cast<int>(loop_.framesRun());
  return more && !(options_.frames > 0 && result_.frames >= options_.frames);
}

RealtimeResult RunRealtime(Engine& engine, Window& window, const RealtimeOptions& o) {
  RealtimeFrames frames(engine, window, o);
  while (frames.Frame()) {
  }
  return frames.result();
}

}  // namespace platform
