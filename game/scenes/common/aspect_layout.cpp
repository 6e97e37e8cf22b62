/*
 * Apply picks the layout by comparing width with height, and Update calls it with the current
 * screen size, so turning the device takes effect without any event.
 */
#include "game/scenes/common/aspect_layout.h"

#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {

void AspectLayout::Apply(int width, int height) {
  auto* rect = GetComponent<platform::RectTransform>();
  if (!rect) rect = &gameObject().AddComponent<platform::RectTransform>();
  // A square screen counts as tall and takes the portrait layout.
  const bool wide = width > height;
  // Written on each call, even when the shape is unchanged, so an edit to either layout field
  // shows at the next Update.
  rect->layout = wide ? landscape : portrait;
  // The scale only on a change of shape: a press effect may be scaling the
  // object meanwhile.
  if (shape_ == (wide ? 1 : 2)) return;
  shape_ = wide ? 1 : 2;
  const float s = wide ? landscapeScale : portraitScale;
  transform().SetLocalScale({s, s, 1});
}

void AspectLayout::Awake() { Apply(platform::Screen::width(), platform::Screen::height()); }
void AspectLayout::Update() { Apply(platform::Screen::width(), platform::Screen::height()); }

AspectLayout& Responsive(platform::GameObject& o, const platform::RectLayout& portrait,
                         const platform::RectLayout& landscape, float landscapeScale) {
  auto& a = o.AddComponent<AspectLayout>();
  a.portrait = portrait;
  a.landscape = landscape;
  a.landscapeScale = landscapeScale;
  a.Apply(platform::Screen::width(), platform::Screen::height());
  return a;
}

}  // namespace tarnfell
