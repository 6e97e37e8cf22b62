#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// `d` is the placement of the object's parent (the canvas's own object
// starts from the canvas). A canvas behind another one on its object is not
// the one its objects resolve against: those resolve one by one.
void Walk(GameObject& o, Canvas& canvas, const Vec2& screen, UiDescent d, bool root, bool chained,
          std::vector<UiItem>& out) {
  if (!o.activeInHierarchy()) return;
  // A nested canvas is a root of its own.
  if (Canvas* c = o.GetComponent<Canvas>(); c && c != &canvas && c->enabled()) return;
  if (chained && !root) DescendPlacement(d, o);
  std::vector<Graphic*> graphics = o.GetComponents<Graphic>();
  if (!graphics.empty()) {
    UiPlacement p;
    if (chained) FinishPlacement(d, p);
    if (chained || ResolvePlacement(o, screen, p)) {
      const GroupState g = EffectiveGroupState(o);
      for (Graphic* gr : graphics)
        if (gr->enabled()) out.push_back({gr, &canvas, p.rect, g.alpha, p.scale, g.blocksRaycasts, p.turn});
    }
  }
  for (Transform* child : o.transform().children())
    Walk(child->gameObject(), canvas, screen, d, false, chained, out);
}

}  // namespace

UiTree CollectUi(const Engine& engine, const Vec2& screen) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine.FindObjectsOfType<Canvas>())
    if (c->enabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  UiTree tree;
  for (Canvas* c : canvases) {
    auto& list = c->renderMode == RenderMode::WorldSpace ? tree.world : tree.screen;
    const bool chained = c->gameObject().GetComponent<Canvas>() == c;
    Walk(c->gameObject(), *c, screen, BeginPlacement(*c, screen), true, chained, list);
  }
  return tree;
}

}  // namespace platform
