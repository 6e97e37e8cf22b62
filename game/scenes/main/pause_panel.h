#pragma once
// The pause button at the top of the screen and the upgrade panel it opens: the
// equipped gun, the coin total, one row per upgrade kind, a hint toward the
// first purchase on level 1, and buttons to resume, to open the options and
// to go back to the menu.
// The game stands still while the panel is open (UpgradeManager.SaveUpgrade).
// Prices come from the scene's section "UpgradeButton" (cost).

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace platform {
class Button;
}

namespace tarnfell {

struct OptionsPanel;

struct PausePanel {
  platform::GameObject* button = nullptr;  // the pause button
  platform::GameObject* panel = nullptr;   // the upgrade panel (hidden once the level starts)
  platform::Button* resume = nullptr;      // closes the panel
  platform::Button* pauseButton = nullptr; // opens it
};

PausePanel BuildPausePanel(platform::GameObject& canvas, const platform::SceneValues& values,
                           const OptionsPanel& options);

}  // namespace tarnfell
