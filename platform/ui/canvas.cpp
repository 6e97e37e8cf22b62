/*
 * Keeps one list of enabled canvases for the whole process, and works out the pixels-per-unit
 * scale that placement divides the screen size by.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/math/functions.h"
#include "platform/render/ui_frame.h"
#include "platform/ui/ui_tree.h"

namespace platform {
namespace {

std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

const std::vector<Canvas*>& Canvas::Listed() { return Canvases(); }

void Canvas::OnEnable() {
  Canvases().push_back(this);
  engine().Service<UiFrameSource>().collect = &CollectUiFrame;
}

// Erasing a pointer that is not listed does nothing, so the destructor can repeat this after a
// normal disable.
void Canvas::OnDisable() { std::erase(Canvases(), this); }

// However it went, a canvas that is gone is not listed.
Canvas::~Canvas() { OnDisable(); }

float Canvas::ScaleFactor(const Vec2& screen) const {
  if (renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  if (screenMatch == ScreenMatch::Expand)
    return std::min(std::max(screen.x, 1.0f) / referenceResolution.x, std::max(screen.y, 1.0f) / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Sizes are floored at one pixel so the logarithms stay finite. Twice the reference width at the
  // reference height gives lw 1 and lh 0; a match of 0.5 then yields 2^0.5, about 1.41.
  const float lw = Log2(std::max(screen.x, 1.0f) / referenceResolution.x);
  const float lh = Log2(std::max(screen.y, 1.0f) / referenceResolution.y);
  return Exp2(lw + (lh - lw) * m);
}

}  // namespace platform
