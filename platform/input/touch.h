#pragma once
// One finger on the screen, as read at the start of a frame.

#include "platform/math/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  // Screen pixels, origin at the bottom-left.
  Vec2 position{0, 0};
  // Movement since the previous frame (zero on Began).
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
