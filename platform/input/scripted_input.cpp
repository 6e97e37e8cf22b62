/*
 * Plays scripted pointer samples from one list sorted by frame. The cursor next_ splits the list:
 * the builder calls insert into the part still waiting, and Pump delivers from its front.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>

namespace platform {

// Searching from next_ keeps a step for a past frame in the waiting part, so the next Pump still
// delivers it.
ScriptedInput& ScriptedInput::Add(Step step) {
  // Keep the script ordered by frame, stable for samples of the same frame.
  auto at = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), step,
                             [](const Step& a, const Step& b) { return a.frame < b.frame; });
  steps_.insert(at, step);
  return *this;
}

ScriptedInput& ScriptedInput::Down(uint64_t f, const Vec2& p, int id) { return Add({f, Kind::Down, p, id}); }
ScriptedInput& ScriptedInput::Move(uint64_t f, const Vec2& p, int id) { return Add({f, Kind::Move, p, id}); }
ScriptedInput& ScriptedInput::Up(uint64_t f, const Vec2& p, int id) { return Add({f, Kind::Up, p, id}); }
ScriptedInput& ScriptedInput::Tap(uint64_t f, const Vec2& p, int id) {
  Down(f, p, id);
  return Up(f + 1, p, id);
}

void ScriptedInput::Pump(InputState& state, uint64_t frame) {
  // A frame may be skipped: Pump at 5 delivers waiting steps for 3, 4 and 5, in that order.
  while (next_ < steps_.size() && steps_[next_].frame <= frame) {
    const Step& s = steps_[next_++];
    switch (s.kind) {
      case Kind::Down: state.PointerDown(s.fingerId, s.position); break;
      case Kind::Move: state.PointerMove(s.fingerId, s.position); break;
      case Kind::Up: state.PointerUp(s.fingerId, s.position); break;
    }
  }
}

}  // namespace platform
