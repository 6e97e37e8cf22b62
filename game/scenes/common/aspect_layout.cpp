#include "game/scenes/common/aspect_layout.h"

#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {

void AspectLayout::Apply(int width, int height) {
  auto* rect = GetComponent<platform::RectTransform>();
  if (!rect) rect = &gameObject().AddComponent<platform::RectTransform>();
  rect->layout = width > height ? landscape : portrait;
}

void AspectLayout::Awake() { Apply(platform::Screen::width(), platform::Screen::height()); }
void AspectLayout::Update() { Apply(platform::Screen::width(), platform::Screen::height()); }

AspectLayout& Responsive(platform::GameObject& o, const platform::RectLayout& portrait,
                         const platform::RectLayout& landscape) {
  auto& a = o.AddComponent<AspectLayout>();
  a.portrait = portrait;
  a.landscape = landscape;
  a.Apply(platform::Screen::width(), platform::Screen::height());
  return a;
}

}  // namespace tarnfell
