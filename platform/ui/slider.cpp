/*
 * Funnels value changes from code, range edits and the pointer through Apply, which constrains the
 * value, moves the fill and handle anchors, then notifies.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::Constrain(float v) const {
  // std::clamp would let a NaN through, and as NaN differs from itself every later Apply would
  // count as a change.
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, min_, max_);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Apply(float v, bool notify) {
  v = Constrain(v);
  // Compared after constraining, so asking for 5 while already at a maximum of 1 raises nothing.
  const bool changed = v != value_;
  value_ = v;
  // Runs even without a change, and before the event, so handlers find the anchors up to date.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::SetValue(float v) { Apply(v, true); }
void Slider::SetValueWithoutNotify(float v) { Apply(v, false); }

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = std::max(min, max);
  Apply(value_, true);
}

float Slider::normalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float f) { SetValue(min_ + std::clamp(f, 0.0f, 1.0f) * (max_ - min_)); }

void Slider::PointerDown(const Vec2& local) {
  Selectable::PointerDown(local);
  if (pressed()) SetNormalizedValue(local.x);
}

void Slider::PointerDrag(const Vec2& local) {
  // Checked again because the control can stop being interactable while it is held.
  if (pressed() && IsInteractable()) SetNormalizedValue(local.x);
}

void Slider::UpdateVisuals() {
  const float f = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->layout.anchorMin = {0, 0};
    fill->layout.anchorMax = {f, 1};
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->layout.anchorMin = {f, 0};
    handle->layout.anchorMax = {f, 1};
  }
}

}  // namespace platform
