/*
 * Runs the per-frame input step and keeps a file-wide pointer to the newest InputSystem, through
 * which the free functions in Input read touches. Each system remembers the one before it and
 * hands the pointer back when destroyed as the current one.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {
namespace {
InputSystem* current = nullptr;
}

InputSystem::InputSystem(Engine& engine) : engine_(engine), previous_(current) {
  current = this;
  engine_.AddSystem(this);
}

InputSystem::~InputSystem() {
  engine_.RemoveSystem(this);
  if (current == this) current = previous_;
}

InputSystem* InputSystem::Current() { return current; }

void InputSystem::AddSource(InputSource* source) { sources_.push_back(source); }

void InputSystem::RemoveSource(InputSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void InputSystem::FrameBegin() {
  // Pumping comes before BeginFrame so that these samples show in this same frame.
  for (InputSource* s : sources_) s->Pump(state_, engine_.frameCount());
  state_.BeginFrame();
}

namespace Input {
int touchCount() { return current ? current->state().touchCount() : 0; }
Touch GetTouch(int index) { return current ? current->state().GetTouch(index) : Touch{}; }
bool GetBackDown() { return current && current->state().backPressed(); }
}  // namespace Input

}  // namespace platform
