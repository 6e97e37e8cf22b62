/*
 * Awake splits on the stored progress: level number 0 schedules a jump into the game scene, any
 * other opens the menu with a background switched on. The early return leaves instance and
 * OnMenuOpened untouched on the first path.
 */
#include "game/progression/menu_ui.h"

#include <algorithm>
#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/loading_manager.h"
#include "platform/log/log.h"

namespace tarnfell {

void MenuUI::ResetStaticsForTests() {
  instance.Reset();
  OnMenuOpened.Clear();
}

int MenuUI::BackgroundIndex(int level) const {
  const int count = static_cast<int>(backgrounds.size());
  if (count == 0) return -1;
  // With levelPerMap 5, maxLevel 14 and three backgrounds, level 7 gives index 1 and level 15
  // gives index 2. The max with 1 keeps a levelPerMap of 0 from dividing by zero.
  const int index = level > maxLevel ? count - 1 : level / std::max(1, levelPerMap);
  if (index < count) return index;
  platform::Log::Warning("Menu: no background " + std::to_string(index) + " for level " + std::to_string(level) +
                         "; showing the last of " + std::to_string(count));
  return count - 1;
}

void MenuUI::Awake() {
  if (GameManager::Level() == 0) {
    if (platform::GameObject* cover = loadingObj.get()) cover->SetActive(true);
    GameManager::endCoin = firstReward;
    Invoke(&MenuUI::GoToMain, firstLaunchDelay);
    return;
  }
  instance = this;
  const int index = BackgroundIndex(GameManager::Level());
  if (index >= 0)
    if (platform::GameObject* bg = backgrounds[static_cast<size_t>(index)].get()) bg->SetActive(true);
  OnMenuOpened.Raise();
}

void MenuUI::GoToMain() { LoadingManager::Load("Main"); }

}  // namespace tarnfell
