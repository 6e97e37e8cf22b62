/*
 * Shows a hint on the game's start event and destroys the whole object once touching has ended it;
 * touches made before that event are ignored.
 */
#include "game/player/tutorial_gameplay.h"

#include "game/flow/game_manager.h"
#include "platform/input/input.h"

namespace tarnfell {

void TutorialGameplay::OnEnable() { GameManager::OnStartGame.Add(this, &TutorialGameplay::ActiveTutorial); }

void TutorialGameplay::OnDisable() { GameManager::OnStartGame.Remove(this, &TutorialGameplay::ActiveTutorial); }

void TutorialGameplay::ActiveTutorial() {
  active = true;
  if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(true);
}

void TutorialGameplay::Update() {
  // Only touch 0 is looked at, so lifting a second finger leaves the hint up until the summed time
  // exceeds timeToDeactive.
  if (!active || platform::Input::touchCount() == 0) return;
  timer += platform::Time::deltaTime();
  if (platform::Input::GetTouch(0).phase == platform::TouchPhase::Ended || timer > timeToDeactive)
    platform::Destroy(gameObject());
}

}  // namespace tarnfell
