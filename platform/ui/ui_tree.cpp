#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

void Walk(GameObject& o, Canvas& canvas, const Vec2& screen, std::vector<UiItem>& out) {
  if (!o.activeInHierarchy()) return;
  // A nested canvas is a root of its own.
  if (Canvas* c = o.GetComponent<Canvas>(); c && c != &canvas && c->enabled()) return;
  std::vector<Graphic*> graphics = o.GetComponents<Graphic>();
  if (!graphics.empty()) {
    UiPlacement p;
    if (ResolvePlacement(o, screen, p)) {
      const GroupState g = EffectiveGroupState(o);
      for (Graphic* gr : graphics)
        if (gr->enabled()) out.push_back({gr, &canvas, p.rect, g.alpha, p.scale, g.blocksRaycasts, p.turn});
    }
  }
  for (Transform* child : o.transform().children()) Walk(child->gameObject(), canvas, screen, out);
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
    Walk(c->gameObject(), *c, screen, list);
  }
  return tree;
}

}  // namespace platform
