#pragma once
// The menu: the level map's background by progress, and the first launch,
// which skips the menu and goes straight into the game scene.
//
// Timing (Awake):
//   level number 0 (a first launch): shows `loadingObj`, sets the next
//     reward base to `firstReward` and loads "Main" through the loading
//     manager `firstLaunchDelay` seconds later. Nothing else happens.
//   otherwise: becomes `instance`, activates the background of the player's
//     section of the map (the others keep their authored state) and raises
//     OnMenuOpened, on which the identity panel shows itself.

#include <vector>

#include "platform/engine/engine.h"

namespace tarnfell {

class MenuUI : public platform::Component {
 public:
  // ---- Scene-set ----
  std::vector<platform::Handle<platform::GameObject>> backgrounds;  // one per section
  int levelPerMap = 1;   // levels per background, at least 1
  int maxLevel = 0;      // levels the map offers
  platform::Handle<platform::GameObject> loadingObj;  // the cover of a first launch
  int firstReward = 100;
  float firstLaunchDelay = 0.2f;

  // The menu created last that was not a first launch.
  static inline platform::Handle<MenuUI> instance;
  // Raised when a menu opens for a player who has played (not on a first
  // launch).
  static inline platform::Event<> OnMenuOpened;

  // The background for a level number: the last one past `maxLevel`, else
  // level / levelPerMap; held to the backgrounds there are (logged).
  int BackgroundIndex(int level) const;

  static void ResetStaticsForTests();

 private:
  void Awake() override;
  void GoToMain();
};

}  // namespace tarnfell
