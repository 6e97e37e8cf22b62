/*
 * Draws the engine's frame into the window after late update, or only clears it to black, as the
 * flags say. The destructor calls the engine, which must therefore outlive this object.
 */
#include "platform/window/render_system.h"

namespace platform {

RenderSystem::RenderSystem(Engine& engine, Window& window) : engine_(engine), window_(window) {
  engine_.AddSystem(this);
}

RenderSystem::~RenderSystem() { engine_.RemoveSystem(this); }

void RenderSystem::AfterLateUpdate() {
  if (!drawing) return;
  if (drawScene)
    window_.renderer().RenderFrame(engine_, window_.drawableWidth(), window_.drawableHeight());
  else
    window_.renderer().ClearFrame(Color::Black(), window_.drawableWidth(), window_.drawableHeight());
}

}  // namespace platform
