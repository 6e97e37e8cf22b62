/*
 * Assembles UI from game objects: Node makes a child with a layout from At or Fill, and Panel and
 * Label each add one component to the object they are given. TextButton joins these into a
 * pressable box. The references returned belong to the engine's objects, so code that keeps one
 * for later should hold a handle.
 */
#include "game/scenes/common/identity_ui.h"

#include "platform/resources/scene_values.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell::identity_ui {

platform::GameObject& Node(platform::GameObject& parent, std::string name, const platform::RectLayout& layout) {
  platform::GameObject& o = parent.engine().CreateObject(std::move(name));
  o.transform().SetParent(&parent.transform(), false);
  o.AddComponent<platform::RectTransform>().layout = layout;
  return o;
}

// With both anchors on one point, sizeDelta is the box's full size and not a difference from the
// parent's.
platform::RectLayout At(platform::Vec2 anchor, platform::Vec2 size, platform::Vec2 offset, platform::Vec2 pivot) {
  platform::RectLayout l;
  l.anchorMin = l.anchorMax = anchor;
  l.pivot = pivot;
  l.anchoredPosition = offset;
  l.sizeDelta = size;
  return l;
}

platform::RectLayout Fill(float inset) {
  platform::RectLayout l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  // With the anchors stretched, sizeDelta is added to the parent's size: an inset of 8 gives -16,
  // so a parent 300 wide leaves 284.
  l.sizeDelta = {-2 * inset, -2 * inset};
  return l;
}

platform::Image& Panel(platform::GameObject& o, const platform::Color& color) {
  auto& image = o.AddComponent<platform::Image>();
  image.color = color;
  return image;
}

platform::Text& Label(platform::GameObject& o, std::string text, int size, const platform::Color& color, bool bold,
                      platform::TextAnchor align) {
  auto& t = o.AddComponent<platform::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  t.bold = bold;
  t.alignment = align;
  return t;
}

platform::Button& TextButton(platform::GameObject& o, std::string text, int size, const platform::Color& fill,
                             const platform::Color& ink, std::function<void()> onClick) {
  Panel(o, fill);
  auto& button = o.AddComponent<platform::Button>();
  Label(Node(o, "Label", Fill(8)), std::move(text), size, ink, true);
  // An empty function is left out, since calling one would throw.
  if (onClick) button.onClick.Add(&button, std::move(onClick));
  return button;
}

Palette ReadPalette(const platform::SceneSection& s) {
  Palette p;
  platform::SceneValues::Apply(s, p);
  return p;
}

}  // namespace tarnfell::identity_ui
