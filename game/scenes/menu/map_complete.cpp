/*
 * Checks the player's level once at start and, when the map is finished, turns Play off and shows
 * the banner.
 */
#include "game/scenes/menu/map_complete.h"

#include "game/flow/game_manager.h"
#include "game/progression/menu_ui.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tarnfell {

void MapComplete::Start() {
  const MenuUI* menu = MenuUI::instance.get();
  // With maxLevel 20, level 19 changes nothing and level 20 passes.
  if (!menu || GameManager::Level() < menu->maxLevel) return;
  if (auto* b = play.get()) b->interactable = false;
  if (auto* t = playLabel.get()) {
    t->text = "ALL CLEAR";
    if (clearFontSize > 0) t->fontSize = clearFontSize;
  }
  if (auto* o = banner.get()) o->SetActive(true);
}

}  // namespace tarnfell
