/*
 * Draws the level map from GameManager::Level(), which each component reads once, as it wakes or
 * starts. Nothing here listens for a change, so a new level number shows only when these objects
 * are created again. Scene handles that are unset are skipped.
 */
#include "game/progression/level_map.h"

#include <algorithm>
#include <string>

#include "game/flow/game_manager.h"
#include "platform/log/log.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {

void LevelButton::Awake() {
  if (!button) button = GetComponent<platform::Button>();
  if (auto* t = text.get()) t->text = std::to_string(level);
  // With 3 levels completed, buttons 1 to 4 can be pressed (3 >= 4 - 1) and button 5 cannot.
  if (auto* b = button.get()) b->interactable = GameManager::Level() >= level - 1;
}

void LevelButton::Play() { engine().LoadScene("Main"); }

void LevelMenu::Start() {
  if (auto* t = text.get()) t->text = std::to_string(level);
  const int next = GameManager::Level() + 1;
  // Completed levels leave before any colour is written: at level number 3, marker 3 returns here,
  // 4 takes levelColor and 5 nextColor.
  if (level < next) return;
  const platform::Color c = level == next ? levelColor : nextColor;
  if (auto* i = iconImage.get()) i->color = c;
  if (auto* t = text.get()) t->color = c;
}

void LineMenu::Start() {
  lineRenderer = GetComponent<platform::LineRenderer>();
  platform::LineRenderer* line = lineRenderer.get();
  if (!line) {
    platform::Log::Error("LineMenu on '" + gameObject().name() + "' has no line renderer");
    return;
  }
  const int level = std::max(0, GameManager::Level());
  // Past the last map point (every level won) the path ends at it.
  const int count = std::min(level, static_cast<int>(levels.size()));
  line->SetPositionCount(count);
  for (int i = 0; i < count; ++i) {
    const platform::GameObject* point = levels[static_cast<size_t>(i)].get();
    // A missing point still fills its index, at the world origin, so the later points keep theirs.
    line->SetPosition(i, point ? point->transform().position() : platform::Vec3{0, 0, 0});
  }
}

void MapLevels::Start() {
  transform().SetPosition({0, baseY + offset * static_cast<float>(GameManager::Level()), 0});
}

void LevelDisplay::Start() {
  // Past the last level there is no next one to name: the count ends there.
  int shown = GameManager::Level() + offset;
  // With offset 1 and maxLevel 50, level number 50 gives 51 and shows 50.
  if (maxLevel > 0) shown = std::min(shown, maxLevel);
  if (auto* t = GetComponent<platform::Text>()) t->text = std::to_string(shown);
}

}  // namespace tarnfell
