/*
 * Tracks whether a press is held and turns that, with interactability, into the tint that
 * DrawnColor multiplies into a graphic.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && EffectiveGroupState(gameObject()).interactable;
}

Color Selectable::StateTint() const {
  // Tested before pressed_, so a control disabled while held shows the disabled tint.
  if (!IsInteractable()) return colors.disabled;
  return pressed_ ? colors.pressed : colors.normal;
}

Graphic* Selectable::target() const {
  return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
}

Color DrawnColor(const Graphic& g) {
  Color c = g.color;
  for (Selectable* s : g.gameObject().GetComponents<Selectable>())
    if (s->target() == &g) c = c * s->StateTint();
  // Starts at the parent because the loop above has covered the graphic's own object.
  for (const Transform* t = g.transform().parent(); t; t = t->parent())
    if (const Selectable* s = t->gameObject().GetComponent<Selectable>(); s && s->target() == &g)
      c = c * s->StateTint();
  return c;
}

void Selectable::PointerDown(const Vec2&) {
  pressed_ = IsInteractable();
  if (pressed_) onPointerDown.Raise();
}
void Selectable::PointerDrag(const Vec2&) {}
void Selectable::PointerUp(const Vec2&, bool) {
  // The flag is cleared before raising, so handlers see pressed() as false; a press refused in
  // PointerDown raises nothing here.
  const bool was = pressed_;
  pressed_ = false;
  if (was) onPointerUp.Raise();
}

}  // namespace platform
