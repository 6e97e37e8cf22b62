#pragma once
// Turns raw pointer samples (finger or mouse down, move, up) into the
// per-frame touch list.
//
// Samples arrive at any time between frames; BeginFrame folds them into the
// touches the frame reads:
//   - a finger that went down since the last frame is Began, at the point
//     where it went down (delta zero);
//   - one held and moved since the last frame is Moved, with the delta;
//   - one held and not moved is Stationary;
//   - one lifted since the last frame is Ended, at its last position, for
//     exactly one frame; then it is gone.
// A finger that goes down and up between two frames still shows Began in one
// frame and Ended in the next, so no tap is lost. Touches are listed in the
// order the fingers went down.

#include <vector>

#include "platform/input/touch.h"

namespace platform {

class InputState {
 public:
  void PointerDown(int fingerId, const Vec2& position);
  void PointerMove(int fingerId, const Vec2& position);
  void PointerUp(int fingerId, const Vec2& position);
  // Lifts every finger (the window lost focus).
  void CancelAll();
  // The back key (Escape on a desktop) went down.
  void Back() { backPending_ = true; }

  // Builds this frame's touches from the samples since the last call.
  void BeginFrame();

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index` in [0, touchCount()); a default Touch outside.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The back key went down since the last frame.
  bool backPressed() const { return back_; }

 private:
  struct Finger {
    int id;
    Vec2 position;
    Vec2 lastFramePosition;
    bool down = true;      // still held
    bool reported = false; // has shown in a frame (Began given)
    bool canceled = false;
  };
  Finger* Find(int id);

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  bool backPending_ = false, back_ = false;
};

}  // namespace platform
