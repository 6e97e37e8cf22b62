#pragma once
// The scene's directional light: it shines along its transform's forward
// axis. The first enabled one on an active object is used.

#include "platform/engine/component.h"
#include "platform/math/color.h"

namespace platform {

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
};

}  // namespace platform
