#pragma once
// A headless input source that plays a script of pointer samples by frame
// number, for tests and headless runs.

#include <vector>

#include "platform/input/input.h"

namespace platform {

class ScriptedInput : public InputSource {
 public:
  // Queue a sample to be delivered before frame `frame` reads its touches.
  // `frame` is the engine's frameCount during that frame (the first Step
  // is frame 1).
  ScriptedInput& Down(uint64_t frame, const Vec2& position, int fingerId = 0);
  ScriptedInput& Move(uint64_t frame, const Vec2& position, int fingerId = 0);
  ScriptedInput& Up(uint64_t frame, const Vec2& position, int fingerId = 0);
  // A press and release at one point: down at `frame`, up at frame + 1.
  ScriptedInput& Tap(uint64_t frame, const Vec2& position, int fingerId = 0);

  bool finished() const { return next_ >= steps_.size(); }
  void Pump(InputState& state, uint64_t frame) override;

 private:
  enum class Kind { Down, Move, Up };
  struct Step {
    uint64_t frame;
    Kind kind;
    Vec2 position;
    int fingerId;
  };
  ScriptedInput& Add(Step step);
  std::vector<Step> steps_;
  size_t next_ = 0;
};

}  // namespace platform
