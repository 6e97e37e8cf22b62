/*
 * Three small components that follow the scene's state: one polls an animator to fade a panel in,
 * one listens for the end of the level to name a button, and one restacks its children each frame.
 */
#include "game/scenes/panel_motion.h"

#include <algorithm>

#include "game/flow/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {

void PanelReveal::Update() {
  auto* a = animator.get();
  auto* g = group.get();
  if (!a || !g || a->currentState() != shownState || g->alpha >= 1) return;
  // At the default speed of 3 the fade takes a third of a second. The cap at 1 also ends the work,
  // as the check above then returns early.
  g->alpha = std::min(1.0f, g->alpha + fadeSpeed * engine().unscaledDeltaTime());
  g->blocksRaycasts = true;
}

void ReplayLabel::OnEnable() { GameManager::OnEndGame.Add(this, &ReplayLabel::EndGame); }
void ReplayLabel::OnDisable() { GameManager::OnEndGame.Remove(this, &ReplayLabel::EndGame); }

void ReplayLabel::EndGame() {
  const GameManager* gm = GameManager::instance.get();
  if (auto* t = text.get()) t->text = gm && gm->complete() ? "Continue" : "Retry";
}

// Runs every frame, so lines added later fall into place: with a height of 100, the third child
// sits at -200.
void StackChildren::LateUpdate() {
  platform::Transform& t = transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    platform::GameObject& line = t.GetChild(i).gameObject();
    auto* rect = line.GetComponent<platform::RectTransform>();
    if (!rect) rect = &line.AddComponent<platform::RectTransform>();
    rect->layout.anchorMin = rect->layout.anchorMax = {0.5f, 1.0f};
    rect->layout.pivot = {0.5f, 1.0f};
    rect->layout.anchoredPosition = {0, -lineHeight * static_cast<float>(i)};
  }
}

}  // namespace tarnfell
