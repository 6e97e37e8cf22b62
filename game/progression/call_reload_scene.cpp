/*
 * Turns button presses into scene changes. Call hands the reload to the GameManager instance, Menu
 * and Main load fixed scenes, and Play first settles GameManager::endCoin from the prices on
 * screen, then loads the scene named by the next level's data. A missing instance is logged and
 * the press does nothing.
 */
#include "game/progression/call_reload_scene.h"

#include <algorithm>
#include <string>

#include "game/flow/advert_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_data.h"
#include "game/flow/loading_manager.h"
#include "game/progression/menu_ui.h"
#include "game/progression/upgrade_button.h"
#include "platform/log/log.h"

namespace tarnfell {

void CallReloadScene::Call() {
  if (auto* gm = GameManager::instance.get()) {
    gm->ReloadScene();
    return;
  }
  platform::Log::Error("Replay: no level flow manager in this scene");
}

void CallReloadScene::Menu() {
  LoadingManager::Load("Menu");
  if (GameManager::Level() > 2) AdvertManager::ShowInterstitial();
}

void CallReloadScene::Main() { LoadingManager::Load("Main"); }

// The first active button's price is compared with itself through value_or, so no starting maximum
// is needed: prices 300, 120 and 200 give 300, 120, 120.
std::optional<int> CallReloadScene::LowestUpgradePrice() {
  std::optional<int> lowest;
  for (const UpgradeButton* b : platform::FindObjectsOfType<UpgradeButton>())
    if (b->isActiveAndEnabled()) lowest = std::min(lowest.value_or(b->currentCust), b->currentCust);
  return lowest;
}

void CallReloadScene::Play() {
  const MenuUI* menu = MenuUI::instance.get();
  if (!menu) {
    platform::Log::Error("Play: no level map in this scene");
    return;
  }
  const int level = GameManager::Level();
  // Tested before endCoin is touched, so a press on a finished map leaves the reward base as it
  // was.
  if (level >= menu->maxLevel) return;
  // With no price on screen the base the run holds stays, unless it has
  // none yet; then it is the one a first level pays.
  if (const std::optional<int> price = LowestUpgradePrice())
    GameManager::endCoin = std::max(0, *price);
  else if (GameManager::endCoin <= 0)
    GameManager::endCoin = menu->firstReward;
  const std::optional<LoadedLevel> next = LoadLevelData(level + 1);
  if (!next) return;
  LoadingManager::Load(std::string(LevelTypeName(next->data.levelType)));
}

}  // namespace tarnfell
