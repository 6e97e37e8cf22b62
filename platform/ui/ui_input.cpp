/*
 * Finds what lies under the first touch and turns that touch into presses, drags and releases on
 * controls. FrameBegin runs HitTestUi and acts on the touch's phase. The control taken at Began is
 * kept in pressed_ or refused_ between frames, and later phases go to it rather than to whatever
 * is under the finger by then. Positions are handed over as fractions of a rectangle, not as
 * pixels or canvas units.
 */
#include "platform/ui/ui_input.h"

#include <cmath>
#include <limits>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// The result is not clamped: with x = 100 and width = 200, a point at 350 gives 1.25, as a drag
// past the edge can. An empty side gives 0 instead of dividing by zero.
Vec2 Fractions(const Rect& r, const Vec2& p) {
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f};
}

Selectable* ControlOf(Graphic& g) { return g.GetComponentInParent<Selectable>(); }

// Where the ray from `camera` through the screen point meets a world canvas's
// plane, in the canvas's local units; false when it misses or is behind.
bool CanvasPoint(const Canvas& canvas, const Camera& camera, const Vec2& screen, Vec2& local,
                 float& distance) {
  const Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0});
  const Transform& t = canvas.transform();
  const Vec3 normal = t.forward();
  const float denom = glm::dot(normal, ray.direction);
  if (std::abs(denom) < 1e-6f) return false;
  // For a canvas 10 units ahead along its normal, a straight ray gives 10 / 1 = 10, and one
  // slanted to a dot product of 0.8 gives 10 / 0.8 = 12.5.
  distance = glm::dot(t.position() - ray.origin, normal) / denom;
  if (distance < 0) return false;
  const Vec3 p = t.InverseTransformPoint(ray.GetPoint(distance));
  local = {p.x, p.y};
  return true;
}

}  // namespace

UiHit HitTestUi(const Engine& engine, const Vec2& point, const Vec2& screenSize) {
  UiHit hit;
  float best = std::numeric_limits<float>::max();
  VisitUiHitsFromTop(engine, screenSize, [&](const UiItem& item) {
    if (item.canvas->renderMode != RenderMode::WorldSpace) {
      const Vec2 laid = item.turn.Undo(point);
      if (!item.rect.Contains(laid)) return false;
      hit.graphic = item.graphic;
      hit.control = ControlOf(*item.graphic);
      hit.local = Fractions(item.rect, laid);
      return true;
    }
    // The nearest world item wins; of equal ones, the first met.
    const Camera* cam = item.canvas->worldCamera ? item.canvas->worldCamera.get() : Camera::main();
    Vec2 local;
    float d;
    if (!cam || !CanvasPoint(*item.canvas, *cam, point, local, d) || d >= best) return false;
    local = item.turn.Undo(local);
    if (!item.rect.Contains(local)) return false;
    best = d;
    hit.graphic = item.graphic;
    hit.control = ControlOf(*item.graphic);
    hit.local = Fractions(item.rect, local);
    // Returning false even on a hit keeps the visit going, so a nearer canvas can still take over.
    // A screen hit returned true above, so world items never compete with it.
    return false;
  });
  return hit;
}

UiInput::UiInput(Engine& engine) : engine_(engine) { engine_.AddSystem(this); }
UiInput::~UiInput() { engine_.RemoveSystem(this); }

void UiInput::FrameBegin() {
  // With no touch left, a control still held is released as outside, which does not count as a
  // click.
  if (Input::touchCount() == 0) {
    if (Selectable* s = pressed_.get()) s->PointerUp({0, 0}, false);
    pressed_.Reset();
    refused_.Reset();
    overUi_ = false;
    return;
  }
  const Touch t = Input::GetTouch(0);
  // A finger held on the scene, away from every control, needs no hit test.
  if (t.phase != TouchPhase::Began && !pressed_ && !refused_) {
    // A touch that began on a graphic without a control also takes this path, so the flag has to
    // be cleared here.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) overUi_ = false;
    return;
  }
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const UiHit hit = HitTestUi(engine_, t.position, screen);
  switch (t.phase) {
    case TouchPhase::Began:
      overUi_ = hit.graphic != nullptr;
      // At most one of the two handles is set, depending on whether the control can be used at the
      // moment of the press.
      pressed_.Reset(hit.control && hit.control->IsInteractable() ? hit.control : nullptr);
      refused_.Reset(hit.control && !hit.control->IsInteractable() ? hit.control : nullptr);
      if (Selectable* s = pressed_.get()) s->PointerDown(hit.local);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (Selectable* s = pressed_.get()) {
        // Drag in the control's own rectangle, even off it.
        UiPlacement p;
        Vec2 local = hit.local;
        if (ResolvePlacement(s->gameObject(), screen, p) &&
            p.canvas->renderMode == RenderMode::ScreenSpaceOverlay)
          local = Fractions(p.rect, p.turn.Undo(t.position));
        s->PointerDrag(local);
      }
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (Selectable* s = pressed_.get())
        s->PointerUp(hit.local, t.phase == TouchPhase::Ended && hit.control == s);
      if (Selectable* s = refused_.get(); s && t.phase == TouchPhase::Ended && hit.control == s)
        s->onRefusedTap.Raise();
      pressed_.Reset();
      refused_.Reset();
      overUi_ = false;
      break;
  }
}

}  // namespace platform
