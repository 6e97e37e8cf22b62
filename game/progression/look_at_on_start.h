#pragma once
// At start: turns the object to look at the player (world up).

#include "platform/engine/engine.h"

namespace tarnfell {

class LookAtiOnStart : public platform::Component {
 private:
  void Start() override;
};

}  // namespace tarnfell
