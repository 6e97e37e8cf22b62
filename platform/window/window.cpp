/*
 * Opens a window through the desktop module's function table, creates its GL renderer and turns
 * its events into input. Open() returns a window only when every step has worked. Pump() empties
 * the event queue and keeps the drawable size, the quit flag and the pointer ids up to date, while
 * Present() swaps the buffers.
 */
#include "platform/window/window.h"

#include <algorithm>
#include <unordered_map>

#include "platform/desktop/desktop_module.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"

namespace platform {

// Owns the native window and closes it on destruction, also when Open() fails after creating it.
// The fingers map leads from the platform's finger numbers to the ids given to InputState; these
// start at 1 because the mouse uses 0.
struct Window::Impl {
  const desktop::Api* api = nullptr;
  void* window = nullptr;
  std::unordered_map<int64_t, int> fingers;
  int nextFinger = 1;
  bool mouseDown = false;
  ~Impl() {
    if (window) api->windowClose(window);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
  // The renderer's GL objects go while the context is still current.
  renderer_.reset();
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  std::string why;
  const desktop::Api* api = desktop::Module(&why);
  if (!api) return fail(why);
  auto impl = std::make_unique<Impl>();
  impl->api = api;
  // Filled in by windowOpen with what was really obtained, which can differ from what the options
  // asked for.
  int vsync = 0;
  impl->window = api->windowOpen(o.title.c_str(), o.width, o.height, o.vsync ? 1 : 0, &vsync);
  if (!impl->window) return fail(api->error());
  if (o.vsync && !vsync) Log::Info("window: vsync unavailable, frames are capped by the loop instead");

  std::unique_ptr<Window> w(new Window(std::move(impl)));
  w->vsync_ = vsync != 0;
  w->renderer_ = CreateGlRenderer(api->glProc, o.renderer, &why);
  if (!w->renderer_) return fail("renderer: " + why);
  // Sets the first size here, as Pump() changes it only on a resize event.
  api->drawableSize(w->impl_->window, &w->width_, &w->height_);
  Screen::SetSize(w->width_, w->height_);
  return w;
}

void Window::Present() { impl_->api->swap(impl_->window); }

void Window::Pump(InputState& state, uint64_t) {
  const desktop::Api& api = *impl_->api;
  int winW = 1, winH = 1;
  api.windowSize(impl_->window, &winW, &winH);
  // The drawable can have more pixels than the window has points. A 1280x720 window with a
  // 2560x1440 drawable gives a scale of 2, and the mouse at (100, 50) becomes (200, 1340). The max
  // avoids a division by zero.
  const float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, winW));
  const float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, winH));
  // Window points (top-left origin) to drawable pixels (bottom-left origin).
  auto fromMouse = [&](int x, int y) {
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy);
  };
  // Finger positions are fractions of the window: in a 1280x720 drawable, (0.5, 0.25) becomes
  // (640, 540).
  auto fromFinger = [&](float x, float y) {
    return Vec2(x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_));
  };
  using desktop::EventKind;
  desktop::Event e;
  while (api.poll(&e)) {
    switch (e.kind) {
      case EventKind::Quit: quit_ = true; break;
      // The game's back key: it steps back through the screens, it does not quit.
      case EventKind::Escape: state.Back(); break;
      case EventKind::Resized:
        api.drawableSize(impl_->window, &width_, &height_);
        Screen::SetSize(width_, height_);
        break;
      case EventKind::FocusLost:
        state.CancelAll();
        // Forgetting the held button and fingers makes later move and up events of the same press
        // fall through, so a cancelled pointer is not moved or lifted again.
        impl_->mouseDown = false;
        impl_->fingers.clear();
        break;
      case EventKind::MouseDown:
        impl_->mouseDown = true;
        state.PointerDown(0, fromMouse(e.x, e.y));
        break;
      case EventKind::MouseMove:
        if (impl_->mouseDown) state.PointerMove(0, fromMouse(e.x, e.y));
        break;
      case EventKind::MouseUp:
        if (impl_->mouseDown) {
          impl_->mouseDown = false;
          state.PointerUp(0, fromMouse(e.x, e.y));
        }
        break;
      case EventKind::FingerDown: {
        // Each touch gets a new id, even when the platform uses a finger number again.
        const int id = impl_->nextFinger++;
        impl_->fingers[e.finger] = id;
        state.PointerDown(id, fromFinger(e.fx, e.fy));
        break;
      }
      case EventKind::FingerMove:
        if (auto it = impl_->fingers.find(e.finger); it != impl_->fingers.end())
          state.PointerMove(it->second, fromFinger(e.fx, e.fy));
        break;
      case EventKind::FingerUp:
        if (auto it = impl_->fingers.find(e.finger); it != impl_->fingers.end()) {
          state.PointerUp(it->second, fromFinger(e.fx, e.fy));
          impl_->fingers.erase(it);
        }
        break;
    }
  }
}

}  // namespace platform
