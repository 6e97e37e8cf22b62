#include "game/scenes/menu/map_view.h"

#include <algorithm>
#include <cmath>

#include "game/flow/game_manager.h"
#include "platform/input/screen.h"
#include "platform/math/functions.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tree.h"

namespace tarnfell {
namespace {

platform::Vec2 ScreenSize() {
  return {static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height())};
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

}  // namespace

void MapFraming::LateUpdate() {
  platform::Camera* cam = camera.get();
  const platform::GameObject* free = view.get();
  if (!cam || !free || points.empty()) return;
  // Once every level is won the map has scrolled on to its goal: it is
  // left there.
  const int next = std::max(GameManager::Level(), 0);
  if (next >= static_cast<int>(points.size())) return;
  const platform::GameObject* point = points[static_cast<size_t>(next)].get();
  const platform::Vec2 screen = ScreenSize();
  platform::UiPlacement place;
  if (!point || !platform::ResolvePlacement(*free, screen, place)) return;
  const platform::Vec3 at = cam->WorldToScreenPoint(point->transform().position());
  if (at.z <= 0 || screen.y <= 0) return;
  // World units per pixel at the marker's depth.
  const float perPixel = 2 * at.z * platform::Tan(glm::radians(cam->fieldOfView) * 0.5f) / screen.y;
  const platform::Vec2 move = (place.rect.center() - platform::Vec2(at.x, at.y)) * perPixel;
  if (std::abs(move.x) < 1e-4f && std::abs(move.y) < 1e-4f) return;
  platform::Transform& t = cam->transform();
  t.SetPosition(t.position() - t.right() * move.x - t.up() * move.y);
}

void MapClearance::LateUpdate() {
  const platform::Vec2 screen = ScreenSize();
  // What the menu's own screen UI takes touches on: a modal (a full-screen
  // veil and what lies on it) covers the whole map alike, so only what is
  // drawn under the last veil counts.
  std::vector<platform::Rect> taken;
  platform::VisitUiHitsFromTop(engine(), screen, [&](const platform::UiItem& item) {
    if (item.canvas->renderMode == platform::RenderMode::WorldSpace) return true;
    const platform::Rect& r = item.rect;
    if (r.x <= 0.5f && r.y <= 0.5f && r.max().x >= screen.x - 0.5f && r.max().y >= screen.y - 0.5f) {
      taken.clear();
    } else {
      taken.push_back(r);
    }
    return false;
  });
  for (const auto& handle : markers) {
    platform::GameObject* marker = handle.get();
    if (!marker) continue;
    auto* group = marker->GetComponent<platform::CanvasGroup>();
    if (!group) group = &marker->AddComponent<platform::CanvasGroup>();
    platform::UiPlacement place;
    platform::Rect r;
    bool clear = true;
    if (platform::ResolvePlacement(*marker, screen, place) && platform::ProjectWorldUi(place, r)) {
      const platform::Vec2 grow = r.size() * margin;
      r = {r.x - grow.x, r.y - grow.y, r.width + 2 * grow.x, r.height + 2 * grow.y};
      clear = std::none_of(taken.begin(), taken.end(), [&](const platform::Rect& t) { return Overlap(r, t); });
    }
    group->alpha = clear ? 1.0f : 0.0f;
    group->interactable = clear;
    group->blocksRaycasts = clear;
  }
}

}  // namespace tarnfell
