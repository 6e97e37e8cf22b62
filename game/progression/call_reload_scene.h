#pragma once
// The button actions that change scene, all through the loading manager:
// replay the game scene from its end panel, go to the menu, go to the game
// scene, and start the next level from the menu.

#include <optional>

#include "platform/engine/engine.h"

namespace tarnfell {

class CallReloadScene : public platform::Component {
 public:
  // Reloads the active scene (the level flow's ReloadScene). A win has
  // already stored the next level number, so on the end panel this plays
  // the next level after a win and the same level after a loss.
  void Call();
  // Goes to "Menu"; past level number 2, asks for an interstitial advert
  // (shown only if one is ready, never waited for).
  void Menu();
  // Goes to "Main".
  void Main();
  // Starts the next level from the menu: nothing once every level of the map
  // is won; otherwise the next reward base becomes the lowest price among
  // the active upgrade buttons (with none, the base the run holds stays, or
  // the menu's first reward when it holds none), and the scene of the next
  // level's data is loaded.
  void Play();

  // The lowest price among the active upgrade buttons of the loaded scenes,
  // or nothing when there is none.
  static std::optional<int> LowestUpgradePrice();
};

}  // namespace tarnfell
