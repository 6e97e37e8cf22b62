#include "platform/window/window.h"

#include <SDL.h>

#include <unordered_map>

#include "platform/input/screen.h"
#include "platform/log/log.h"

namespace platform {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unordered_map<SDL_FingerID, int> fingers;
  int nextFinger = 1;
  bool mouseDown = false;
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

void* LoadGl(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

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
  // Touches arrive as touches; keep SDL from also faking mouse clicks from them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
  auto impl = std::make_unique<Impl>();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, o.width), std::max(1, o.height),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(impl->window, impl->context);
  const bool vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  if (o.vsync && !vsync) Log::Info("window: vsync unavailable, frames are capped by the loop instead");

  std::unique_ptr<Window> w(new Window(std::move(impl)));
  w->vsync_ = vsync;
  std::string why;
  w->renderer_ = CreateGlRenderer(&LoadGl, o.renderer, &why);
  if (!w->renderer_) return fail("renderer: " + why);
  SDL_GL_GetDrawableSize(w->impl_->window, &w->width_, &w->height_);
  Screen::SetSize(w->width_, w->height_);
  return w;
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

void Window::Pump(InputState& state, uint64_t) {
  int winW = 1, winH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  const float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, winW));
  const float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, winH));
  // Window points (top-left origin) to drawable pixels (bottom-left origin).
  auto fromMouse = [&](int x, int y) {
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy);
  };
  auto fromFinger = [&](float x, float y) {
    return Vec2(x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_));
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
          Screen::SetSize(width_, height_);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          state.CancelAll();
          impl_->mouseDown = false;
          impl_->fingers.clear();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          impl_->mouseDown = true;
          state.PointerDown(0, fromMouse(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && impl_->mouseDown)
          state.PointerMove(0, fromMouse(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
          impl_->mouseDown = false;
          state.PointerUp(0, fromMouse(e.button.x, e.button.y));
        }
        break;
      case SDL_FINGERDOWN: {
        const int id = impl_->nextFinger++;
        impl_->fingers[e.tfinger.fingerId] = id;
        state.PointerDown(id, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION:
        if (auto it = impl_->fingers.find(e.tfinger.fingerId); it != impl_->fingers.end())
          state.PointerMove(it->second, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (auto it = impl_->fingers.find(e.tfinger.fingerId); it != impl_->fingers.end()) {
          state.PointerUp(it->second, fromFinger(e.tfinger.x, e.tfinger.y));
          impl_->fingers.erase(it);
        }
        break;
      default: break;
    }
  }
}

}  // namespace platform
