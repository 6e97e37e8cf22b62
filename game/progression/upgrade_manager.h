#pragma once
// Opens and closes the upgrade panel: the game stands still while it is open.
// The gun re-reads its damage level when the panel is saved; it hears of it
// through OnSaveUpgrade (the progression folder sits below the player's).

#include "platform/engine/engine.h"

namespace tarnfell {

class UpgradeManager : public platform::Component {
 public:
  // Raised by every SaveUpgrade, after the time scale is set.
  static inline platform::Event<> OnSaveUpgrade;

  // Bound to the controls that open (true) and close (false) the panel: time
  // scale 0 while open, 1 when closed, then the gun re-reads its upgrades.
  void SaveUpgrade(bool isActive);

  static void ResetStaticsForTests() { OnSaveUpgrade.Clear(); }
};

}  // namespace tarnfell
