#pragma once
// The gameplay overlay: its first child shows when the level starts, and the
// objects in `toDisable` hide when it ends.

#include <vector>

#include "platform/engine/engine.h"

namespace tarnfell {

class GameplayUI : public platform::Component {
 public:
  std::vector<platform::Handle<platform::GameObject>> toDisable;  // scene-set

  void StartGame();
  void EndGame();

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tarnfell
