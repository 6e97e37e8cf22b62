#pragma once
// A horizontal slider between minValue and maxValue.
//
// SetValue clamps (and rounds, with wholeNumbers) and raises onValueChanged
// with the new value only when the value changes. A press or drag on the
// slider sets the value from the pointer's horizontal position. When
// `fillRect` / `handleRect` are set their anchors follow the value, so that
// plain images below the slider show it.

#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

class Slider : public Selectable {
 public:
  Event<float> onValueChanged;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  bool wholeNumbers = false;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Sets the range (max below min is raised to min) and re-clamps the value,
  // notifying when it moves.
  void SetRange(float min, float max);
  // The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  void PointerDown(const Vec2& local) override;
  void PointerDrag(const Vec2& local) override;

 private:
  void OnEnable() override { UpdateVisuals(); }
  float Constrain(float v) const;
  void Apply(float v, bool notify);
  void UpdateVisuals();

  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace platform
