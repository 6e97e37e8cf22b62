#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <limits>

#include "platform/render/camera.h"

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

// Walk's order backwards (children last to first, then the object's own
// graphics last to first). The groups' raycast blocking is carried down the
// way EffectiveGroupState finds it going up: an object's enabled groups,
// then its parent's unless one of them ignores parents or the object has a
// canvas. True once `visit` asked to stop.
struct HitWalk {
  Canvas& canvas;
  const Vec2& screen;
  bool chained;
  const std::function<bool(const UiItem&)>& visit;

  bool Walk(GameObject& o, UiDescent d, bool root, bool parentBlocks) const {
    if (!o.activeInHierarchy()) return false;
    Canvas* firstCanvas = nullptr;
    bool blocks = true, stop = false, target = false;
    for (const auto& c : o.components()) {
      if (!firstCanvas) firstCanvas = ComponentAs<Canvas>(c.get());
      if (auto* g = ComponentAs<CanvasGroup>(c.get()); g && g->enabled()) {
        blocks = blocks && g->blocksRaycasts;
        stop = stop || g->ignoreParentGroups;
      }
    }
    if (firstCanvas && firstCanvas != &canvas && firstCanvas->enabled()) return false;
    if (!stop && !firstCanvas) blocks = blocks && parentBlocks;
    if (chained && !root) DescendPlacement(d, o);
    const auto& children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (Walk((*it)->gameObject(), d, false, blocks)) return true;
    if (!blocks) return false;
    const auto& components = o.components();
    for (auto it = components.rbegin(); it != components.rend() && !target; ++it)
      if (auto* g = ComponentAs<Graphic>(it->get())) target = g->enabled() && g->raycastTarget;
    if (!target) return false;
    UiPlacement p;
    if (chained) FinishPlacement(d, p);
    if (!chained && !ResolvePlacement(o, screen, p)) return false;
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
      auto* g = ComponentAs<Graphic>(it->get());
      if (g && g->enabled() && g->raycastTarget &&
          visit({g, &canvas, p.rect, 1.0f, p.scale, true, p.turn}))
        return true;
    }
    return false;
  }
};

// By sortingOrder; ties in the order the scene holds them.
std::vector<Canvas*> SortedCanvases(const Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::Listed())
    if (&c->engine() == &engine && c->enabled() && c->gameObject().activeInHierarchy())
      canvases.push_back(c);
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : InSceneOrder(*a, *b);
  });
  return canvases;
}

}  // namespace

void VisitUiHitsFromTop(const Engine& engine, const Vec2& screen,
                        const std::function<bool(const UiItem&)>& visit) {
  const std::vector<Canvas*> canvases = SortedCanvases(engine);
  for (const bool world : {false, true}) {
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
      Canvas& c = **it;
      if ((c.renderMode == RenderMode::WorldSpace) != world) continue;
      const HitWalk walk{c, screen, c.gameObject().GetComponent<Canvas>() == &c, visit};
      if (walk.Walk(c.gameObject(), BeginPlacement(c, screen), true, true)) return;
    }
  }
}

UiTree CollectUi(const Engine& engine, const Vec2& screen) {
  const std::vector<Canvas*> canvases = SortedCanvases(engine);
  UiTree tree;
  for (Canvas* c : canvases) {
    auto& list = c->renderMode == RenderMode::WorldSpace ? tree.world : tree.screen;
    const bool chained = c->gameObject().GetComponent<Canvas>() == c;
    Walk(c->gameObject(), *c, screen, BeginPlacement(*c, screen), true, chained, list);
  }
  return tree;
}

bool ProjectWorldUi(const UiPlacement& p, Rect& out) {
  if (!p.canvas) return false;
  const Camera* cam = p.canvas->worldCamera ? p.canvas->worldCamera.get() : Camera::main();
  if (!cam) return false;
  const Rect& r = p.rect;
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec2& corner : {r.min(), r.max(), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y)}) {
    const Vec2 local = p.turn.Apply(corner);
    const Vec3 s = cam->WorldToScreenPoint(p.canvas->transform().TransformPoint({local.x, local.y, 0}));
    if (s.z <= 0) return false;
    lo = glm::min(lo, Vec2(s.x, s.y));
    hi = glm::max(hi, Vec2(s.x, s.y));
  }
  out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

}  // namespace platform
