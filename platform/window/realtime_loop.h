#pragma once
// The windowed frame loop, on the engine's RealTimeLoop: real time, variable
// frames, the engine's fixed physics step inside them, a swap (paced by
// vsync) after each.
//
// Each frame's time is the real time since the previous one, clamped to
// maxFrameTime so a stall does not jump the game (the first frame takes
// 1/60 s). The loop ends when the engine's quit is requested (the window's
// close button requests it), or after `frames` frames when that
// is above 0. Without vsync the loop sleeps so that no frame is shorter
// than minFrameTime. With a screenshot path the last frame is written as a PNG
// before it is shown.

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/frame_loop.h"
#include "platform/window/window.h"

namespace platform {

struct RealtimeOptions {
  int frames = 0;             // 0: until quit
  std::string screenshot;     // PNG path for the last frame, or empty
  float maxFrameTime = 0.25f;
  // Without vsync, frames shorter than this sleep out the rest.
  float minFrameTime = 1.0f / 120.0f;
  // Above 0: every frame is this long, however long it really took (a
  // page's checks and benchmarks run frames as fast as they can).
  float fixedStep = 0;
};

struct RealtimeResult {
  int frames = 0;
  bool screenshotWritten = false;
  std::string error;          // why the screenshot failed
};

// The same run a frame at a time, for a host that owns the loop (the
// browser calls a page's frames): Frame() runs one and says whether the
// run goes on.
class RealtimeFrames {
 public:
  RealtimeFrames(Engine& engine, Window& window, RealtimeOptions options);
  bool Frame();
  const RealtimeResult& result() const { return result_; }

  // False: frames run without a swap (a host that draws only some of them
  // has nothing new to show in the others).
  bool presenting = true;

 private:
  Window& window_;
  RealtimeOptions options_;
  RealTimeLoop loop_;
  RealtimeResult result_;
};

RealtimeResult RunRealtime(Engine& engine, Window& window, const RealtimeOptions& options);

}  // namespace platform
