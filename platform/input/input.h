#pragma once
// Touch input for game code, read from the current input system. With no
// input system the touch count is 0.
//
// The touch list is rebuilt at the start of each frame (before Start and
// the physics steps; see engine.h) and stays the same for the whole frame.

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/touch.h"

namespace platform {

// Feeds raw samples into the state, once per frame before it is read.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called at the start of each frame, with the engine's frame count.
  virtual void Pump(InputState& state, uint64_t frame) = 0;
};

// The engine system that owns the input state. Its FrameBegin pumps the
// source and builds the frame's touches. The most recently made one that is
// alive is the one Input reads.
class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Sources are pumped in the order they were added.
  void AddSource(InputSource* source);
  void RemoveSource(InputSource* source);
  InputState& state() { return state_; }
  const InputState& state() const { return state_; }

  static InputSystem* Current();

  void FrameBegin() override;

 private:
  Engine& engine_;
  std::vector<InputSource*> sources_;
  InputState state_;
  InputSystem* previous_;
};

namespace Input {
int touchCount();
Touch GetTouch(int index);
// The back key (Escape) went down since the last frame.
bool GetBackDown();
}  // namespace Input

}  // namespace platform
