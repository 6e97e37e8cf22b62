#pragma once
// The renderer: draws an engine's scene through its cameras, then the UI,
// into the current GL context's default framebuffer. No GL or SDL types
// appear here; the window backend makes one for its context.
//
// One frame (RenderFrame):
//   1. every enabled camera with a target texture draws into it;
//   2. screen cameras by ascending depth: clear (sky or colour), opaque
//      meshes in instanced batches (one draw per mesh and shading kind, with
//      each object's own colour per instance), transparent meshes,
//      particles, lines, world-space canvases;
//   3. post-processing volumes tint the screen by their strength;
//   4. screen-space canvases, by sorting order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/color.h"

namespace platform {

struct RenderStats {
  int drawCalls = 0;     // every draw call of the frame
  int sceneBatches = 0;  // instanced mesh draws
  int uiBatches = 0;     // UI draws (screen and world canvases)
  int instances = 0;     // mesh instances drawn
  int cameras = 0;
};

// RGBA8 pixels, top row first.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // The pixel at (x, y) from the top-left, as 0xRRGGBBAA bytes.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct RendererOptions {
  // A TrueType font for text labels; empty picks DejaVu Sans from the
  // usual Debian path.
  std::string fontPath;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws one frame of `engine` into a framebuffer of width x height pixels.
  virtual void RenderFrame(const Engine& engine, int width, int height) = 0;
  // A frame that only clears, the baseline for frame cost.
  virtual void ClearFrame(const Color& color, int width, int height) = 0;
  // The framebuffer as drawn so far this frame (call before the swap).
  virtual PixelImage ReadPixels(int width, int height) = 0;
  virtual const RenderStats& stats() const = 0;
};

// A renderer on the GL context current on this thread, whose entry points
// `loader` resolves (SDL_GL_GetProcAddress, eglGetProcAddress, ...).
// nullptr with `error` set when the context lacks what it needs.
using GlProcLoader = void* (*)(const char* name);
std::unique_ptr<Renderer> CreateGlRenderer(GlProcLoader loader, const RendererOptions& options,
                                           std::string* error);

}  // namespace platform
