#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, its
// renderer, and its events as an input source.
//
// Events: the held left mouse button is finger 0; touch-screen fingers get
// ids from 1 up; positions are drawable pixels with the origin at the
// bottom-left. Closing the window sets quitRequested(); Escape is the back key
// (Input::GetBackDown).
// Resizes update Screen's size. Losing focus lifts every finger.

#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace platform {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Tarnfell";
  bool vsync = true;
  RendererOptions renderer;
};

class Window : public InputSource {
 public:
  // nullptr with `error` set when there is no display or no usable GL, or
  // when the desktop module (platform/desktop) that holds SDL cannot load.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Renderer& renderer() { return *renderer_; }
  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }
  bool quitRequested() const { return quit_; }
  // Whether swaps wait for the display's refresh.
  bool vsync() const { return vsync_; }

  // Reads pending window events into the input state.
  void Pump(InputState& state, uint64_t frame) override;
  // Shows the frame drawn since the last call (waits for vsync when on).
  void Present();

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Renderer> renderer_;
  int width_ = 0, height_ = 0;
  bool quit_ = false;
  bool vsync_ = false;
};

}  // namespace platform
