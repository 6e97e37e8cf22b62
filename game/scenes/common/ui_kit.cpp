/*
 * Puts styled text, flat images and tinted sprites on screen objects that the caller has already
 * made and laid out. Each call adds a component to the given object and returns it for further
 * setup.
 */
#include "game/scenes/common/ui_kit.h"

#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell::ui {

platform::Text& Caption(platform::GameObject& o, std::string text, int size, platform::Color color, bool bold,
                        platform::TextAnchor align) {
  return Label(o, std::move(text), size, bold, color, align);
}

platform::Image& Paint(platform::GameObject& o, platform::Color color, bool raycastTarget) {
  auto& i = o.AddComponent<platform::Image>();
  i.color = color;
  i.raycastTarget = raycastTarget;
  return i;
}

platform::Image& Picture(platform::GameObject& o, std::string_view path, platform::Color tint, bool raycastTarget) {
  auto& i = Paint(o, tint, raycastTarget);
  // The image and its tint are in place before the load, so a SpriteError leaves a usable
  // rectangle for the caller.
  try {
    i.sprite = platform::Sprites::Load(path);
  } catch (const platform::SpriteError& e) {
    platform::Log::Error(e.what());
  }
  return i;
}

}  // namespace tarnfell::ui
