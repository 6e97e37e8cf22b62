/*
 * Builds camera-facing triangles for particles and lines in world space and draws them through one
 * streamed vertex buffer. Draw appends corners with Vertex, and Flush uploads what has gathered,
 * draws it and empties the list. Particles are flushed before lines, so with depth writes off the
 * lines blend over them. The program and the stats are held by reference and must outlive this
 * object.
 */
#include "platform/render/gl/effects.h"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace platform::gl {
namespace {
constexpr int kFloatsPerVertex = 7;  // x y z r g b a
}

Effects::Effects(Program& program, RenderStats& stats) : program_(program), stats_(stats) {
  GenVertexArrays(1, &vao_);
  BindVertexArray(vao_);
  GenBuffers(1, &vbo_);
  BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // 28 bytes per vertex: position at byte 0, colour at byte 12. The vertex array records the
  // buffer bound at this moment, so the buffer must be bound before the pointers are set.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  BindVertexArray(0);
}

Effects::~Effects() {
  DeleteBuffers(1, &vbo_);
  DeleteVertexArrays(1, &vao_);
}

void Effects::Vertex(const Vec3& p, const Color& c) {
  vertices_.insert(vertices_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

void Effects::Draw(const Engine& engine, const Camera& camera, const Mat4& viewProjection) {
  const Vec3 right = camera.transform().right(), up = camera.transform().up();
  const Vec3 eye = camera.transform().position();
  program_.Use();
  UniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));

  // Each particle is a soft round puff facing the camera: a fan from its
  // centre, in its colour, out to a rim that is clear.
  constexpr int kRim = 10;
  // The unit circle lies in the camera's right/up plane, so it is worked out once and merely
  // scaled by each particle's radius.
  Vec3 rim[kRim];
  for (int k = 0; k < kRim; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / kRim;
    rim[k] = right * std::cos(a) + up * std::sin(a);
  }
  for (ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->enabled()) continue;
    for (int i = 0, n = ps->particleCount(); i < n; ++i) {
      const ParticleSystem::Particle p = ps->particle(i);
      const float r = ps->SizeOf(p) * 0.6f;
      const Color c = ps->ColorOf(p);
      const Color clear{c.r, c.g, c.b, 0};
      // Ten triangles, 30 vertices, per particle. The modulo joins the last rim point back to the
      // first.
      for (int k = 0; k < kRim; ++k)
        Vertex(p.position, c), Vertex(p.position + rim[k] * r, clear),
            Vertex(p.position + rim[(k + 1) % kRim] * r, clear);
    }
  }
  Flush();

  for (LineRenderer* line : engine.FindObjectsOfType<LineRenderer>()) {
    if (!line->enabled()) continue;
    std::vector<Vec3> pts = line->WorldPositions();
    if (pts.size() < 2) continue;
    // Repeating the first point adds the closing segment: four points become five, and t then runs
    // over four segments.
    if (line->loop) pts.push_back(pts.front());
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) {
      const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
      const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      const Vec3 seg = pts[i + 1] - pts[i];
      // A segment without length has no direction to build a ribbon from. Its index still counts
      // towards t, so the widths and colours of the others do not shift.
      if (glm::length(seg) < 1e-6f) continue;
      // A ribbon turned to face the camera.
      Vec3 side = glm::cross(seg, eye - pts[i]);
      // A segment pointing straight at the eye gives a zero cross product, which normalize would
      // turn into NaN.
      if (glm::length(side) < 1e-6f) side = up;
      side = glm::normalize(side);
      // Half the width goes to either side of the line: from 0.2 to 0.1, t = 0.5 gives 0.15 across
      // and an offset of 0.075.
      const float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) * 0.5f;
      const float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) * 0.5f;
      const Color c0 = Lerp(line->startColor, line->endColor, t0);
      const Color c1 = Lerp(line->startColor, line->endColor, t1);
      const Vec3 a = pts[i] - side * w0, b = pts[i] + side * w0;
      const Vec3 d = pts[i + 1] + side * w1, e = pts[i + 1] - side * w1;
      Vertex(a, c0), Vertex(b, c0), Vertex(d, c1), Vertex(a, c0), Vertex(d, c1), Vertex(e, c1);
    }
  }
  Flush();
}

void Effects::Flush() {
  if (vertices_.empty()) return;
  BindVertexArray(vao_);
  BindBuffer(GL_ARRAY_BUFFER, vbo_);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
             GL_STREAM_DRAW);
  DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  BindVertexArray(0);
  ++stats_.drawCalls;
  vertices_.clear();
}

}  // namespace platform::gl
