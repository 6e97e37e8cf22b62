/*
 * Measures the object's rectangle on screen, divides out its present scale and works out afresh
 * the largest factor, up to 1, that fits. Starting from the built scale each time lets a card grow
 * back when the screen does. The first Apply records that built scale, so it must be set before
 * then.
 */
#include "game/scenes/common/fit_on_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ads.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {
namespace {

platform::Vec2 ScreenSize() {
  return {static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height())};
}

}  // namespace

void FitOnScreen::Apply(const platform::Vec2& screen) {
  if (!based_) {
    base_ = transform().localScale();
    based_ = true;
  }
  // Without a resolved placement on an overlay canvas the scale is left as it is; the sums below
  // compare the rectangle directly with the screen's size.
  const auto* rect = GetComponent<platform::RectTransform>();
  platform::UiPlacement p;
  if (!rect || !platform::ResolvePlacement(gameObject(), screen, p) || !p.canvas ||
      p.canvas->renderMode != platform::RenderMode::ScreenSpaceOverlay)
    return;
  // The pivot stays put whatever the object's own scale, so the rectangle at
  // the built scale is the present one stretched about it.
  const float now = std::abs(transform().localScale().x);
  const float fitted = std::abs(base_.x) > 0 ? now / std::abs(base_.x) : 1.0f;
  if (fitted <= 0) return;
  const platform::Vec2 pivot = platform::PointAt(p.rect, rect->layout.pivot);
  // Extents from the pivot to the edges at the built scale: 240 below the pivot at a present 0.8
  // of it counts as 300.
  const platform::Vec2 below = (pivot - p.rect.min()) / fitted, above = (p.rect.max() - pivot) / fitted;
  const float units = p.canvas->ScaleFactor(screen);
  const float m = margin * units;
  const float low = platform::Ads::bannerShown() ? std::max(m, bannerHeight * units + m) : m;
  float f = 1;
  // The tightest side wins: 240 of room for an extent of 300 lowers f to 0.8, and both axes take
  // it.
  const auto room = [&](float space, float extent) {
    if (extent > 0) f = std::min(f, std::max(space, 0.0f) / extent);
  };
  room(pivot.x - m, below.x);
  room(pivot.y - low, below.y);
  room(screen.x - m - pivot.x, above.x);
  room(screen.y - m - pivot.y, above.y);
  const platform::Vec3 want{base_.x * f, base_.y * f, base_.z};
  if (transform().localScale() != want) transform().SetLocalScale(want);
}

void FitOnScreen::OnEnable() { Apply(ScreenSize()); }
void FitOnScreen::LateUpdate() { Apply(ScreenSize()); }

FitOnScreen& FitsOnScreen(platform::GameObject& o, float margin) {
  auto& fit = o.AddComponent<FitOnScreen>();
  fit.margin = margin;
  fit.Apply(ScreenSize());
  return fit;
}

void KeepCardsAboveBanner(platform::Engine& engine, float bannerHeight) {
  for (FitOnScreen* fit : engine.FindObjectsOfType<FitOnScreen>(true)) fit->bannerHeight = bannerHeight;
}

}  // namespace tarnfell
