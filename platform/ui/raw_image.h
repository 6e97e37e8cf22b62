#pragma once
// Shows a render texture (a camera's off-screen view), tinted by `color`.

#include "platform/math/math.h"
#include "platform/render/render_texture.h"
#include "platform/ui/graphic.h"

namespace platform {

class RawImage : public Graphic {
 public:
  RenderTexturePtr texture;
  // The part of the texture shown: x, y, width, height in 0..1.
  Vec4 uvRect{0, 0, 1, 1};
};

}  // namespace platform
