#include "platform/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/math/functions.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

// Maps a node's layout space to the canvas's: p -> offset + scale * p.
struct Affine {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  Vec2 Apply(const Vec2& p) const { return offset + scale * p; }
};

Canvas* LiveCanvas(const GameObject& o) {
  Canvas* c = o.GetComponent<Canvas>();
  return c && c->enabled() ? c : nullptr;
}

// Turns `p` counter-clockwise by `degrees` about the origin.
Vec2 Rotate(const Vec2& p, float degrees) {
  const float a = glm::radians(degrees), c = Cos(a), s = Sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace

bool ResolvePlacement(const GameObject& object, const Vec2& screenSize, UiPlacement& out) {
  // The chain from the object up to its canvas.
  std::vector<const GameObject*> chain;
  Canvas* canvas = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if ((canvas = LiveCanvas(o))) break;
    chain.push_back(&o);
  }
  if (!canvas) return false;
  UiDescent d = BeginPlacement(*canvas, screenSize);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) DescendPlacement(d, **it);
  FinishPlacement(d, out);
  return true;
}

UiDescent BeginPlacement(Canvas& canvas, const Vec2& screenSize) {
  UiDescent d;
  d.canvas = &canvas;
  if (canvas.renderMode == RenderMode::ScreenSpaceOverlay) {
    const float s = canvas.ScaleFactor(screenSize);
    d.space = {0, 0, screenSize.x / s, screenSize.y / s};
    d.scale = {s, s};
  } else {
    const RectTransform* rt = canvas.GetComponent<RectTransform>();
    const RectLayout l = rt ? rt->layout : RectLayout{};
    d.space = {-l.pivot.x * l.sizeDelta.x, -l.pivot.y * l.sizeDelta.y, l.sizeDelta.x, l.sizeDelta.y};
  }
  return d;
}

// Each level lays out inside the one above and scales itself (and what it
// holds) about its pivot.
void DescendPlacement(UiDescent& d, const GameObject& o) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return;  // fills its parent
  const Affine toCanvas{d.scale, d.offset};
  UiTurn& turn = d.turn;
  const Rect r = LayoutRect(d.space, rt->layout);
  const Vec3 ls = o.transform().localScale();
  const Vec2 pivot = PointAt(r, rt->layout.pivot);
  // A turn about this level's pivot, after the turns above: G'(p) =
  // G(R(a)(p - P) + P), with P the pivot as laid out.
  if (const float a = o.transform().localEulerAngles().z; std::abs(a) > 1e-4f) {
    const Vec2 P = toCanvas.Apply(pivot);
    const float before = turn.degrees;
    turn.degrees = std::remainder(before + a, 360.0f);
    if (std::abs(turn.degrees) < 1e-4f) turn.degrees = 0;
    turn.offset = Rotate(P, before) - Rotate(P, turn.degrees) + turn.offset;
  }
  // New map: canvas <- parent map <- scale about pivot.
  d.scale = toCanvas.scale * Vec2(ls.x, ls.y);
  d.offset = toCanvas.Apply(pivot - pivot * Vec2(ls.x, ls.y));
  d.space = r;
}

void FinishPlacement(const UiDescent& d, UiPlacement& out) {
  const Affine toCanvas{d.scale, d.offset};
  const Vec2 a = toCanvas.Apply(d.space.min()), b = toCanvas.Apply(d.space.max());
  out.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  out.canvas = d.canvas;
  out.scale = glm::abs(toCanvas.scale);
  out.turn = d.turn;
}

}  // namespace platform
