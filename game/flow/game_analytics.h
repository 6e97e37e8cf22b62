#pragma once
// Starts game analytics at launch (the session's first record); the level
// flow reports levels through it from then on. Every scene carries one;
// only the first start in a run records anything.

#include "platform/engine/engine.h"

namespace tarnfell {

class GameAnalytics : public platform::Component {
 private:
  void Awake() override;
};

}  // namespace tarnfell
