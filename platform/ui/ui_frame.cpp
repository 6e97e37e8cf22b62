/*
 * Flattens the placed graphics of the UI into plain draw items for the renderer. CollectUiFrame
 * gathers the tree once, Add runs over its screen list and then its world list, and Drawn fills
 * each draw item according to the graphic's real type. The order of both lists is kept, since it
 * is the drawing order.
 */
#include <cmath>

#include "platform/render/ui_frame.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace platform {
namespace {

UiDrawItem::FillMethod MethodOf(Image::FillMethod m) {
  switch (m) {
    case Image::FillMethod::Horizontal: return UiDrawItem::FillMethod::Horizontal;
    case Image::FillMethod::Vertical: return UiDrawItem::FillMethod::Vertical;
    case Image::FillMethod::Radial360: return UiDrawItem::FillMethod::Radial360;
  }
  return UiDrawItem::FillMethod::Horizontal;
}

UiDrawItem Drawn(const UiItem& item) {
  const Graphic& g = *item.graphic;
  UiDrawItem d;
  d.rect = item.rect;
  d.turn = item.turn;
  // A control tints the graphic it targets by its state.
  d.color = DrawnColor(g);
  // Group fading multiplies the colour's own alpha: 0.5 in a group at 0.5 is drawn at 0.25.
  d.color.a *= item.groupAlpha;
  if (auto* text = dynamic_cast<const Text*>(&g)) {
    d.kind = UiDrawItem::Kind::Label;
    d.text = text->text;
    // Pulses and canvas scaling enlarge the glyphs, not just the box.
    d.pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * item.scale.y));
    d.bold = text->bold;
    // The anchor travels as the enum's index, so reordering TextAnchor changes the numbers handed
    // on: UpperLeft is 0, MiddleCenter 4.
    d.anchor = static_cast<int>(text->alignment);
  } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
    d.kind = UiDrawItem::Kind::View;
    d.texture = raw->texture.get();
    d.uvRect = raw->uvRect;
  } else if (auto* image = dynamic_cast<const Image*>(&g)) {
    d.sprite = image->sprite;
    d.fillMethod = MethodOf(image->fillMethod);
    d.fillOrigin = image->fillOrigin;
    d.fill = image->fill();
  }
  return d;
}

void Add(const std::vector<UiItem>& items, std::vector<UiDrawItem>& out, bool world) {
  out.reserve(items.size());
  const Canvas* canvas = nullptr;
  Mat4 toWorld{1.0f};
  for (const UiItem& item : items) {
    out.push_back(Drawn(item));
    if (!world) continue;
    // Items of one canvas come in a row, so the matrix is worked out once per canvas.
    if (item.canvas != canvas) {
      canvas = item.canvas;
      toWorld = canvas->transform().localToWorldMatrix();
    }
    out.back().canvas = canvas->instanceId();
    out.back().canvasToWorld = toWorld;
  }
}

}  // namespace

void CollectUiFrame(const Engine& engine, const Vec2& screenSize, UiFrame& out) {
  const UiTree tree = CollectUi(engine, screenSize);
  Add(tree.screen, out.screen, false);
  Add(tree.world, out.world, true);
}

}  // namespace platform
