#pragma once
// The UI as the renderer and the pointer see it: every enabled graphic on an
// active object under an enabled canvas, placed, in drawing order.
//
// Screen canvases come by ascending sortingOrder (ties in the order found),
// each drawn depth-first in sibling order, so later items lie on top. Items
// of world-space canvases are listed per canvas after the screen ones.

#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/ui_frame.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace platform {

struct UiItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  // Screen pixels for screen canvases, canvas-local units for world ones.
  Rect rect;
  // Canvas-group alpha times the graphic's own colour alpha is drawn.
  float groupAlpha = 1.0f;
  // Layout units to the rectangle's units (see UiPlacement::scale).
  Vec2 scale{1, 1};
  bool blocksRaycasts = true;
  // `rect` is drawn and hit through this turn (see UiPlacement::turn).
  UiTurn turn;
};

struct UiTree {
  std::vector<UiItem> screen;
  std::vector<UiItem> world;  // grouped by canvas
};

UiTree CollectUi(const Engine& engine, const Vec2& screenSize);

// CollectUi's items as the renderer draws them (see render/ui_frame.h); each
// canvas hands it to its engine's UiFrameSource when it wakes.
void CollectUiFrame(const Engine& engine, const Vec2& screenSize, UiFrame& out);

// The items a pointer can hit (enabled raycast targets under groups that
// block raycasts) as CollectUi would list them, but walked from the top
// down: screen items first, last drawn first, then world items, each
// canvas's last first. `visit` returns true to stop. Their groupAlpha is
// left at 1; nothing else is built for the items that cannot be hit.
void VisitUiHitsFromTop(const Engine& engine, const Vec2& screenSize,
                        const std::function<bool(const UiItem&)>& visit);

// Where a placement on a world-space canvas shows on the screen: the box
// around its projected corners, in screen pixels, through the canvas's
// camera (else the main one). False without a camera or when a corner is
// behind it.
bool ProjectWorldUi(const UiPlacement& placement, Rect& out);

}  // namespace platform
