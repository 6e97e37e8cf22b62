#pragma once
// A filled rectangle in `color`, or a sprite's picture tinted by `color`. A
// Filled image shows only `fillAmount` of itself (0 none, 1 all), cut along
// `fillMethod` from `fillOrigin`.

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  // The picture stretched over the rectangle; none draws a plain colour.
  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0: from the left / bottom / top (radial, clockwise); 1: from the right / top.
  int fillOrigin = 0;
  // Read through fill() for the value drawn (clamped to [0, 1]).
  float fillAmount = 1.0f;

  // The fill that is drawn: fillAmount clamped to [0, 1] for a Filled image,
  // 1 for a Simple one.
  float fill() const;
};

}  // namespace platform
