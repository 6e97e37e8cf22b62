/*
 * Holds world scrolling at zero until OnStartGame is raised.
 */
#include "game/enemies/world_speed_manager.h"

#include "game/flow/game_manager.h"

namespace tarnfell {

void WorldSpeedManager::Awake() {
  // Saved before the zeroing below; in the other order StartGame would put back 0.
  speed_ = speed;
  speed = 0;
  instance = this;
}

void WorldSpeedManager::OnEnable() { GameManager::OnStartGame.Add(this, &WorldSpeedManager::StartGame); }

void WorldSpeedManager::OnDisable() { GameManager::OnStartGame.Remove(this, &WorldSpeedManager::StartGame); }

void WorldSpeedManager::StartGame() { speed = speed_; }

}  // namespace tarnfell
