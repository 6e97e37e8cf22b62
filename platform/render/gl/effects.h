#pragma once
// Particles and lines: camera-facing geometry built on the CPU each frame
// and drawn in one call each. Private to the GL backend.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/program.h"
#include "platform/render/renderer.h"

namespace platform::gl {

class Effects {
 public:
  Effects(Program& program, RenderStats& stats);
  ~Effects();
  Effects(const Effects&) = delete;
  Effects& operator=(const Effects&) = delete;

  // Expects blending on and depth writes off.
  void Draw(const Engine& engine, const Camera& camera, const Mat4& viewProjection);

 private:
  void Vertex(const Vec3& p, const Color& c);
  void Flush();
  Program& program_;
  RenderStats& stats_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> vertices_;
};

}  // namespace platform::gl
