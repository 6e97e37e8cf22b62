#pragma once
// The base of everything a canvas draws: a colour and whether pointer hits
// stop on it.

#include "platform/engine/component.h"
#include "platform/math/color.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color = Color::White();
  // When false, pointer hits pass through to what lies below.
  bool raycastTarget = true;
};

}  // namespace platform
