#include "game/scenes/common/ui_kit.h"

#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell::ui {

platform::GameObject& Node(platform::GameObject& parent, std::string name, const platform::RectLayout& layout,
                           const std::function<void(platform::GameObject&)>& build) {
  return parent.engine().CreateObject(std::move(name), [&](platform::GameObject& o) {
    o.transform().SetParent(&parent.transform(), false);
    o.AddComponent<platform::RectTransform>().layout = layout;
    build(o);
  });
}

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
  try {
    i.sprite = platform::Sprites::Load(path);
  } catch (const platform::SpriteError& e) {
    platform::Log::Error(e.what());
  }
  return i;
}

}  // namespace tarnfell::ui
