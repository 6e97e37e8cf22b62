#pragma once
// The UI as the renderer draws it: flat items, already laid out, tinted and
// faded, in drawing order. The UI layer above fills them; the renderer knows
// no widgets, only these items.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/math/rect.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite.h"

namespace platform {

struct UiDrawItem {
  // Fill: a rectangle in `color`, or `sprite` tinted by it, of which only
  // `fill` shows. Label: `text` in `color`. View: `texture` tinted by `color`.
  enum class Kind : uint8_t { Fill, Label, View };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

  Kind kind = Kind::Fill;
  // Screen pixels for screen canvases, canvas-local units for world ones;
  // drawn through `turn`.
  Rect rect;
  UiTurn turn;
  // The graphic's colour times its controls' tints and its groups' alpha.
  Color color = Color::White();
  // World items: the canvas they lie on (items of one canvas come together)
  // and its local-to-world matrix.
  uint64_t canvas = 0;
  Mat4 canvasToWorld{1.0f};

  SpritePtr sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0: from the left / bottom / top (radial, clockwise); 1: from the right / top.
  int fillOrigin = 0;
  float fill = 1.0f;  // 0..1

  std::string text;
  int pixelSize = 0;
  bool bold = false;
  // 0..8, row by row from the upper left: column = anchor % 3, row = anchor / 3.
  int anchor = 4;

  const RenderTexture* texture = nullptr;
  Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in 0..1
};

struct UiFrame {
  std::vector<UiDrawItem> screen;
  std::vector<UiDrawItem> world;
};

// Where a renderer gets an engine's UI from: an engine service that the UI
// layer fills in when its first canvas wakes. Without one, no UI is drawn.
class UiFrameSource : public EngineSystem {
 public:
  explicit UiFrameSource(Engine& /*engine*/) {}
  using Collect = void (*)(const Engine& engine, const Vec2& screenSize, UiFrame& out);
  Collect collect = nullptr;
};

}  // namespace platform
