/*
 * Small components that bring the end panel to life. Two of them listen for the end of the game,
 * adding themselves when enabled and removing themselves when disabled, and read the result from
 * the game manager. The other two work each frame, one on opacity and one on the placement of
 * children.
 */
#include "game/scenes/common/panel_motion.h"

#include <string>

#include <algorithm>

#include "game/flow/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {

// The fade only goes up: at a speed of 3 it takes a third of a second, and leaving the shown state
// does not undo it. Taps are blocked from its first frame.
void PanelReveal::Update() {
  auto* a = animator.get();
  auto* g = group.get();
  if (!a || !g || a->currentState() != shownState || g->alpha >= 1) return;
  g->alpha = std::min(1.0f, g->alpha + fadeSpeed * engine().unscaledDeltaTime());
  g->blocksRaycasts = true;
}

void ReplayLabel::OnEnable() { GameManager::OnEndGame.Add(this, &ReplayLabel::EndGame); }
void ReplayLabel::OnDisable() { GameManager::OnEndGame.Remove(this, &ReplayLabel::EndGame); }

void ReplayLabel::EndGame() {
  const GameManager* gm = GameManager::instance.get();
  if (auto* t = text.get()) t->text = gm && gm->complete() ? "Continue" : "Retry";
}

void EndResultLook::OnEnable() { GameManager::OnEndGame.Add(this, &EndResultLook::EndGame); }
void EndResultLook::OnDisable() { GameManager::OnEndGame.Remove(this, &EndResultLook::EndGame); }

// The level the scene plays; a win stores the next one before the end.
void EndResultLook::Start() { played_ = GameManager::Level() + 1; }

// Without a game manager the result counts as a loss, as it does in ReplayLabel.
void EndResultLook::EndGame() {
  const GameManager* gm = GameManager::instance.get();
  const bool won = gm && gm->complete();
  const platform::Color c = won ? winColor : loseColor;
  if (auto* t = result.get()) t->color = c;
  if (auto* b = band.get()) b->color = c;
  if (auto* i = icon.get()) {
    i->color = c;
    i->sprite = won ? winIcon : loseIcon;
  }
  if (auto* l = level.get()) l->text = "Level " + std::to_string(played_);
}

// Runs every frame, so lines added or removed later fall into place by themselves. With lineHeight
// at 100 the third child sits at -200.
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
