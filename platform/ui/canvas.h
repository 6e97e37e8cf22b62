#pragma once
// The root of a UI tree. Objects below a Canvas are laid out and drawn by it.
//
// A screen-space canvas covers the screen. With a reference resolution it
// scales its contents so that a layout made for that size keeps its
// proportions at any size and aspect: the scale blends between matching the
// width (match 0) and the height (match 1), in log space; or, to expand,
// the scale at which the whole reference fits on the screen (a wider or
// taller screen gives more units on that axis). Without one, one unit is
// one pixel.
//
// A world-space canvas is a flat panel in the scene: its own RectTransform
// gives its size in local units, and its Transform places it in the world.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/math/math.h"

namespace platform {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScreenMatch { MatchWidthOrHeight, Expand };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // (0, 0): no scaling.
  Vec2 referenceResolution{0, 0};
  float matchWidthOrHeight = 0.5f;
  ScreenMatch screenMatch = ScreenMatch::MatchWidthOrHeight;
  // Screen canvases are drawn by ascending order; later ones are on top
  // and take pointer hits first.
  int sortingOrder = 0;
  // The camera that sees a world-space canvas for pointer hits.
  Handle<Camera> worldCamera;

  ~Canvas() override;

  // Units to pixels for a screen-space canvas on a screen of this size.
  float ScaleFactor(const Vec2& screenSize) const;

  // Every enabled canvas on an active object, of every engine, unordered.
  static const std::vector<Canvas*>& Listed();

 private:
  // Listed so that a pointer test need not search the whole scene for them.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
