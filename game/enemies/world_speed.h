#pragma once
// A piece of the world that streams past the player: each frame it moves
// along its own forward axis at the shared scroll speed and is held at the
// world X it started at.
//
// Timing:
//   Start     takes the start X, then OnStart() (virtual).
//   OnEnable  subscribes to GameManager::OnEndGame, which freezes the piece
//             for good; OnDisable removes it. A piece enabled after the
//             level has ended starts frozen.
//   Update    unless frozen: OnUpdate() (virtual), the scroll step, then the
//             start X restored.
// Virtual operations, in slot order: OnStart, OnUpdate.

#include "platform/engine/engine.h"

namespace tarnfell {

class WorldSpeed : public platform::Component {
 public:
  bool frozen() const { return endGame_; }
  float startX() const { return startX_; }

 protected:
  virtual void OnStart() {}
  virtual void OnUpdate() {}

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnEndGame();

  bool endGame_ = false;
  float startX_ = 0;
};

}  // namespace tarnfell
