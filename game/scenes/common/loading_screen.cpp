/*
 * Builds a full-screen cover in code and fades it by following an animator. The builder gives the
 * animator two states and hands it to both the cover and the loading manager on the same object.
 * Each frame the cover reads the current state and moves its opacity, tap blocking and progress
 * bar to match, so the two components meet only through that animator.
 */
#include "game/scenes/common/loading_screen.h"

#include <algorithm>

#include "game/flow/loading_manager.h"
#include "game/scenes/common/ui_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {

// The fade is linear and can turn back midway: with fadeSeconds at 0.3, a frame of 0.03 s moves
// alpha by 0.1 from wherever it stands.
void LoadingCover::Update() {
  auto* a = animator.get();
  auto* g = group.get();
  if (!a || !g) return;
  const float dt = engine().unscaledDeltaTime();
  const bool up = a->currentState() == "Covered";
  // A fade time of zero or less gives a full step, which snaps the cover in one frame and avoids a
  // division by zero.
  const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1.0f;
  g->alpha = std::clamp(g->alpha + (up ? step : -step), 0.0f, 1.0f);
  g->blocksRaycasts = g->alpha > 0;
  // Leaving "Covered" resets the clock at once, so the next cover starts its bar afresh. With
  // barSeconds at 1.6, 0.8 s under cover shows half a bar.
  covered_ = up ? covered_ + dt : 0;
  if (auto* b = bar.get()) b->fillAmount = barSeconds > 0 ? std::min(1.0f, covered_ / barSeconds) : 1.0f;
}

void BuildLoadingScreen(platform::Engine& engine) {
  const UiLayout layout = UiLayout::Load("loading_screen");
  engine.CreateObject("LoadingManager", [&layout](platform::GameObject& root) {
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.referenceResolution = {layout.Number("referenceWidth"), layout.Number("referenceHeight")};
    canvas.sortingOrder = layout.Whole("sortingOrder");
    auto& anim = root.AddComponent<platform::Animator>();
    anim.scaledTime = false;
    anim.AddState("Clear");
    anim.AddState("Covered");
    anim.AddTriggerTransition("Clear", "Covered", "Hide");
    anim.AddTriggerTransition("Covered", "Clear", "Show");

    platform::GameObject& cover = screen_ui::Node(root, "LoadingCover", screen_ui::Fill());
    screen_ui::Panel(cover, layout.Color("cover"));
    auto& group = cover.AddComponent<platform::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    screen_ui::Label(Node(cover, layout, "Title"), "TARNFELL", layout.Whole("titleSize"), true, screen_ui::Colors().accent);
    screen_ui::Label(Node(cover, layout, "Tip"), "Hold to fire, drag to aim", layout.Whole("tipSize"), false,
                     screen_ui::Colors().muted);
    platform::GameObject& track = Node(cover, layout, "Track");
    screen_ui::Panel(track, screen_ui::Colors().panelLight);
    auto& fill = screen_ui::Panel(screen_ui::Node(track, "Fill", screen_ui::Fill()), screen_ui::Colors().accent);
    fill.type = platform::Image::Type::Filled;
    fill.fillAmount = 0;
    screen_ui::Label(Node(cover, layout, "Loading"), "LOADING", layout.Whole("loadingSize"), true, screen_ui::Colors().ink);

    auto& view = root.AddComponent<LoadingCover>();
    view.animator = anim;
    view.group = group;
    view.bar = fill;
    root.AddComponent<LoadingManager>().animator = anim;
  });
}

}  // namespace tarnfell
