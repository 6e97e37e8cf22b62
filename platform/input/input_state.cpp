#include "platform/input/input_state.h"

#include <algorithm>

namespace platform {

InputState::Finger* InputState::Find(int id) {
  // A lifted finger whose Ended has not shown yet does not take new samples:
  // a fresh press with the same id becomes a new finger.
  for (auto& f : fingers_)
    if (f.id == id && f.down) return &f;
  return nullptr;
}

void InputState::PointerDown(int id, const Vec2& p) {
  if (Finger* f = Find(id)) {  // a repeated down is a move
    f->position = p;
    return;
  }
  fingers_.push_back({id, p, p});
}

void InputState::PointerMove(int id, const Vec2& p) {
  if (Finger* f = Find(id)) f->position = p;
}

void InputState::PointerUp(int id, const Vec2& p) {
  if (Finger* f = Find(id)) {
    f->position = p;
    f->down = false;
  }
}

void InputState::CancelAll() {
  for (auto& f : fingers_)
    if (f.down) {
      f.down = false;
      f.canceled = true;
    }
}

void InputState::BeginFrame() {
  back_ = backPending_;
  backPending_ = false;
  touches_.clear();
  // Fingers still down (or not yet reported) move up in place: a frame with
  // a finger held allocates nothing.
  size_t kept = 0;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    Finger& f = fingers_[i];
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    if (!f.reported) {
      // First frame: Began, even when it was already lifted (Ended comes next).
      // Where it went down; any movement since shows as the next frame's delta.
      t.phase = TouchPhase::Began;
      t.position = f.lastFramePosition;
      t.deltaPosition = {0, 0};
      f.reported = true;
      touches_.push_back(t);
      fingers_[kept++] = f;
      continue;
    }
    t.deltaPosition = f.position - f.lastFramePosition;
    f.lastFramePosition = f.position;
    if (!f.down) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      touches_.push_back(t);
      continue;  // gone after this frame
    }
    t.phase = t.deltaPosition == Vec2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
    touches_.push_back(t);
    fingers_[kept++] = f;
  }
  fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(kept), fingers_.end());
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

}  // namespace platform
