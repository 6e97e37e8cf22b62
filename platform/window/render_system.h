#pragma once
// Draws an engine's frame with a renderer at the frame's drawing point
// (the systems' AfterLateUpdate, see engine.h).

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace platform {

class RenderSystem : public EngineSystem {
 public:
  RenderSystem(Engine& engine, Window& window);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // When false, frames are stepped but not drawn (the empty-frame baseline).
  bool drawScene = true;
  // When false, nothing is drawn at all and the screen keeps its last frame
  // (a page running many frames per display frame draws one of them).
  bool drawing = true;
  void AfterLateUpdate() override;

 private:
  Engine& engine_;
  Window& window_;
};

}  // namespace platform
