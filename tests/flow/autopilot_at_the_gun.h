#pragma once
// The autopilot at the gun of a test's engine: it plays finger 0 through the
// input system, as a person would. Make it after the engine, and let it go
// before.

#include "game/qa/autopilot.h"
#include "platform/input/input.h"

namespace tests {

struct AutopilotAtTheGun {
  explicit AutopilotAtTheGun(platform::Engine& engine) : input(engine), pilot(engine) { input.AddSource(&pilot); }
  platform::InputSystem input;
  tarnfell::qa::Autopilot pilot;
};

}  // namespace tests
