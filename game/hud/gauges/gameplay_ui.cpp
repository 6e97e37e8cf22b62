/*
 * Switches parts of the overlay on the level's start and end events, acting on a child rather than
 * its own object, which must stay enabled to hear them.
 */
#include "game/hud/gauges/gameplay_ui.h"

#include "game/flow/game_manager.h"

namespace tarnfell {

void GameplayUI::OnEnable() {
  GameManager::OnStartGame.Add(this, &GameplayUI::StartGame);
  GameManager::OnEndGame.Add(this, &GameplayUI::EndGame);
}

void GameplayUI::OnDisable() {
  GameManager::OnStartGame.Remove(this, &GameplayUI::StartGame);
  GameManager::OnEndGame.Remove(this, &GameplayUI::EndGame);
}

void GameplayUI::StartGame() {
  if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(true);
}

void GameplayUI::EndGame() {
  // Unset or destroyed entries are skipped.
  for (auto& o : toDisable)
    if (platform::GameObject* g = o.get()) g->SetActive(false);
}

}  // namespace tarnfell
