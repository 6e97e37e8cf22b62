#pragma once
// The upgrade screen: hides when a level starts, and on the first level shows
// a hint toward the first purchase until something is bought.
//
// Timing:
//   OnEnable   subscribes StartGame to GameManager::OnStartGame; OnDisable
//              removes it, and on level 1 also OnBuyUpgrade from OnBuy.
//   Start      on level 1 only: shows the hint when some active upgrade
//              button can be used, hides it otherwise, then subscribes
//              OnBuyUpgrade to UpgradeButton::OnBuy.

#include <vector>

#include "platform/engine/engine.h"

namespace platform {
class Animator;
}

namespace tarnfell {

class UpgradeUI : public platform::Component {
 public:
  // ---- Scene-set: the hint ----
  std::vector<platform::Handle<platform::GameObject>> toActive;
  platform::Handle<platform::Animator> anim;

  // Deactivates the screen's object.
  void StartGame();
  void OnBuyUpgrade() { SetObjActive(false); }
  void SetObjActive(bool active);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

}  // namespace tarnfell
