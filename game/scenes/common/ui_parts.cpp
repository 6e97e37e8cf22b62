/*
 * Makes the basic pieces of a screen: laid-out child objects, layout values, panels, pictures,
 * labels and buttons, along with the palette they are coloured from. The palette is one object
 * shared by the whole program. Helpers with a colour default read it at the moment of the call, so
 * ApplyColors has to run before a scene builds its controls.
 */
#include "game/scenes/common/ui_parts.h"

#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell::screen_ui {

namespace {
ScreenColors& Current() {
  static ScreenColors colors;
  return colors;
}
}  // namespace

const ScreenColors& Colors() { return Current(); }

void ApplyColors(const platform::SceneValues& values) {
  // Starts from fresh defaults and not from the current palette, so that no colour carries over
  // from the scene before.
  ScreenColors colors;
  platform::SceneValues::Apply(values.Section("screenPalette"), colors);
  Current() = colors;
}

platform::GameObject& Node(platform::GameObject& parent, std::string name, const platform::RectLayout& layout) {
  platform::GameObject& o = parent.engine().CreateObject(std::move(name));
  o.transform().SetParent(&parent.transform(), false);
  o.AddComponent<platform::RectTransform>().layout = layout;
  return o;
}

platform::GameObject& Node(platform::GameObject& parent, std::string name, const platform::RectLayout& layout,
                           const std::function<void(platform::GameObject&)>& build) {
  // The parent and the rect are set before build runs, so build can already hang children under
  // the object.
  return parent.engine().CreateObject(std::move(name), [&](platform::GameObject& o) {
    o.transform().SetParent(&parent.transform(), false);
    o.AddComponent<platform::RectTransform>().layout = layout;
    build(o);
  });
}

platform::RectLayout At(platform::Vec2 anchor, platform::Vec2 size, platform::Vec2 offset, platform::Vec2 pivot) {
  // With both anchors at one point the anchors' box is empty, so size is the box's actual size.
  return {anchor, anchor, pivot, offset, size};
}

// Fill(8) shrinks the parent's box by 16 each way about its centre, leaving 8 on each side.
platform::RectLayout Fill(float inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

platform::RectLayout Band(float y, float height, float offsetY) {
  // y serves as both anchor and pivot, so the band stays inside the parent: Band(1, 100) hangs 100
  // down from the top edge, Band(0, 100) rises 100 from the bottom.
  return {{0, y}, {1, y}, {0.5f, y}, {0, offsetY}, {0, height}};
}

platform::Image& Panel(platform::GameObject& o, const platform::Color& color) {
  auto& image = o.AddComponent<platform::Image>();
  image.color = color;
  return image;
}

platform::Image& Picture(platform::GameObject& o, std::string_view path, const platform::Color& color) {
  auto& image = Panel(o, color);
  try {
    // Only SpriteError is handled here; anything else Load throws reaches the caller.
    image.sprite = platform::Sprites::Load(path);
  } catch (const platform::SpriteError& e) {
    platform::Log::Error(std::string("UI picture: ") + e.what());
  }
  return image;
}

platform::Text& Label(platform::GameObject& o, std::string text, int size, bool bold, const platform::Color& color,
                      platform::TextAnchor align) {
  auto& t = o.AddComponent<platform::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.bold = bold;
  t.color = color;
  t.alignment = align;
  return t;
}

platform::Button& TextButton(platform::GameObject& o, std::string text, int size, const platform::Color& fill,
                             const platform::Color& ink) {
  Panel(o, fill);
  Label(Node(o, "Label", Fill()), std::move(text), size, true, ink);
  return o.AddComponent<platform::Button>();
}

}  // namespace tarnfell::screen_ui
