#pragma once
// Draws UI items as textured, coloured quads, batched until the texture
// changes. Private to the GL backend.

#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/program.h"
#include "platform/render/gl/text_cache.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_frame.h"

namespace platform::gl {

class UiPass {
 public:
  UiPass(Program& program, TextCache& text, GpuCache& cache, RenderStats& stats);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Screen canvases, in pixels with the origin at the bottom-left.
  void DrawScreen(const std::vector<UiDrawItem>& items, const Vec2& screen, uint64_t frame);
  // World canvases, seen through `viewProjection`.
  void DrawWorld(const std::vector<UiDrawItem>& items, const Mat4& viewProjection, uint64_t frame);

 private:
  void Item(const UiDrawItem& item, uint64_t frame);
  void Quad(const Rect& r, const Vec4& uv, const Color& c, GLuint texture);
  void Vertex(float x, float y, float u, float v, const Color& c);
  void Bind(GLuint texture);
  GLuint Solid() const;
  void Flush();
  void SetTransform(const Mat4& m);

  Program& program_;
  TextCache& text_;
  GpuCache& cache_;
  RenderStats& stats_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0, texture_ = 0;
  GLint uTransform_ = -1, uTexture_ = -1;
  std::vector<float> vertices_;
  UiTurn turn_;  // of the item being drawn; every vertex goes through it
};

}  // namespace platform::gl
