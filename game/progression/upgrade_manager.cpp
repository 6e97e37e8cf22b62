/*
 * Sets the time scale before listeners hear of the save.
 */
#include "game/progression/upgrade_manager.h"

namespace tarnfell {

void UpgradeManager::SaveUpgrade(bool isActive) {
  platform::Time::SetTimeScale(isActive ? 0.0f : 1.0f);
  OnSaveUpgrade.Raise();
}

}  // namespace tarnfell
