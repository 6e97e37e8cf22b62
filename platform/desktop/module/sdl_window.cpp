// The window and its OpenGL context, and its events in the table's terms.

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/desktop/module/module.h"

namespace platform::desktop::sdl {
namespace {

// Owns what Open acquired. The destructor releases it in reverse, the context before its window,
// and copes with a half-finished Open through the null checks. It quits the video subsystem in any
// case, so a Window may be made only after that subsystem has started.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

void* Open(const char* title, int width, int height, int vsync, int* vsyncOn) {
  // Touches arrive as touches; keep SDL from also faking mouse clicks from them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef __EMSCRIPTEN__
  // The browser hands events over between our frames, never during a poll, so
  // the sentinel that ends a poll that new events keep going is not needed.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  auto* w = new Window;
  auto fail = [w](const char* what) -> void* {
    SetError(what + std::string(SDL_GetError()));
    delete w;
    return nullptr;
  };
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0, which the renderer also speaks.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  w->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                               std::max(1, height), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // The caller says that the window could not be opened; SDL says why.
  if (!w->window) return fail("");
  w->context = SDL_GL_CreateContext(w->window);
  if (!w->context) return fail("no OpenGL 3.3 core (or ES 3.0) context: ");
  SDL_GL_MakeCurrent(w->window, w->context);
  *vsyncOn = vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  return w;
}

void Close(void* w) { delete static_cast<Window*>(w); }

void* GlProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// In pixels, for the GL viewport; WindowSize gives points, the unit of mouse positions. At a scale
// of 2, an 800 x 600 window draws 1600 x 1200.
void DrawableSize(void* w, int* width, int* height) {
  SDL_GL_GetDrawableSize(static_cast<Window*>(w)->window, width, height);
}

void WindowSize(void* w, int* width, int* height) { SDL_GetWindowSize(static_cast<Window*>(w)->window, width, height); }

void Swap(void* w) { SDL_GL_SwapWindow(static_cast<Window*>(w)->window); }

// Reads SDL events until one that the window acts on.
int Poll(Event* out) {
  SDL_Event e;
  // A break below leaves only the switch, so an event of no interest is dropped and the next one
  // read.
  while (SDL_PollEvent(&e)) {
    *out = Event{};
    auto mouse = [&](EventKind kind, int x, int y) {
      out->kind = kind;
      out->x = x;
      out->y = y;
      return 1;
    };
    // SDL already gives finger positions as 0..1 of the window, so they are not scaled here.
    auto finger = [&](EventKind kind) {
      out->kind = kind;
      out->fx = e.tfinger.x;
      out->fy = e.tfinger.y;
      out->finger = static_cast<int64_t>(e.tfinger.fingerId);
      return 1;
    };
    switch (e.type) {
      case SDL_QUIT: out->kind = EventKind::Quit; return 1;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) {
          out->kind = EventKind::Escape;
          return 1;
        }
        break;
      case SDL_WINDOWEVENT:
        // Sent for resizes by the user and by the program alike. The event carries no size; the
        // caller has to ask for it.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out->kind = EventKind::Resized;
          return 1;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out->kind = EventKind::FocusLost;
          return 1;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          return mouse(EventKind::MouseDown, e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        // Motion is passed on whether or not a button is held.
        if (e.motion.which != SDL_TOUCH_MOUSEID) return mouse(EventKind::MouseMove, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          return mouse(EventKind::MouseUp, e.button.x, e.button.y);
        break;
      case SDL_FINGERDOWN: return finger(EventKind::FingerDown);
      case SDL_FINGERMOTION: return finger(EventKind::FingerMove);
      case SDL_FINGERUP: return finger(EventKind::FingerUp);
      default: break;
    }
  }
  return 0;
}

}  // namespace

void FillWindow(Api& api) {
  api.windowOpen = &Open;
  api.windowClose = &Close;
  api.glProc = &GlProc;
  api.drawableSize = &DrawableSize;
  api.windowSize = &WindowSize;
  api.swap = &Swap;
  api.poll = &Poll;
}

}  // namespace platform::desktop::sdl
