/*
 * Turns UI items into triangles on the CPU and hands them to GL in as few draw calls as their
 * order allows. Each item becomes textured, coloured vertices appended to one shared list, which
 * is drawn when the texture or the canvas transform changes and once more at the end of a pass.
 * Items are drawn in list order, so later ones cover earlier ones. Labels and plain quads share
 * the text atlas where they can, which keeps them in one batch.
 */
#include "platform/render/gl/ui_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace platform::gl {
namespace {

constexpr int kFloatsPerVertex = 9;  // x y z u v r g b a

}  // namespace

// Needs a current GL context and an already built program, since the uniform locations are looked
// up once here.
UiPass::UiPass(Program& program, TextCache& text, GpuCache& cache, RenderStats& stats)
    : program_(program), text_(text), cache_(cache), stats_(stats) {
  GenVertexArrays(1, &vao_);
  BindVertexArray(vao_);
  GenBuffers(1, &vbo_);
  BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // 9 floats make 36 bytes per vertex, with position at byte 0, uv at 12 and colour at 20. The
  // buffer has to be bound before the pointers are set, because each attribute records the buffer
  // bound at that moment.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  BindVertexArray(0);
  const uint8_t white[4] = {255, 255, 255, 255};
  GenTextures(1, &white_);
  BindTexture(GL_TEXTURE_2D, white_);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  uTransform_ = program_.Uniform("uTransform");
  uTexture_ = program_.Uniform("uTexture");
}

UiPass::~UiPass() {
  DeleteBuffers(1, &vbo_);
  DeleteVertexArrays(1, &vao_);
  DeleteTextures(1, &white_);
}

// Uniforms go to the program in use, so Use comes first. Vertices still pending would be drawn
// with the new matrix, so callers flush beforehand.
void UiPass::SetTransform(const Mat4& m) {
  program_.Use();
  UniformMatrix4fv(uTransform_, 1, GL_FALSE, glm::value_ptr(m));
  Uniform1i(uTexture_, 0);
}

void UiPass::DrawScreen(const std::vector<UiDrawItem>& items, const Vec2& screen, uint64_t frame) {
  if (items.empty()) return;
  Disable(GL_DEPTH_TEST);
  DepthMask(GL_FALSE);
  SetTransform(glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
  for (const UiDrawItem& item : items) Item(item, frame);
  Flush();
}

void UiPass::DrawWorld(const std::vector<UiDrawItem>& items, const Mat4& viewProjection, uint64_t frame) {
  if (items.empty()) return;
  Enable(GL_DEPTH_TEST);
  // Quads of one canvas lie in the same plane. Without depth writes, a later quad is not rejected
  // by the depth of an earlier one.
  DepthMask(GL_FALSE);
  const UiDrawItem* previous = nullptr;
  for (const UiDrawItem& item : items) {
    // The matrix is a uniform, so one batch cannot span two canvases. On the first item the flush
    // finds nothing to draw.
    if (!previous || item.canvas != previous->canvas) {
      Flush();
      SetTransform(viewProjection * item.canvasToWorld);
    }
    previous = &item;
    Item(item, frame);
  }
  Flush();
  DepthMask(GL_TRUE);
}

void UiPass::Item(const UiDrawItem& item, uint64_t frame) {
  using Fill = UiDrawItem::FillMethod;
  // Set before any vertex is added, because Vertex applies it.
  turn_ = item.turn;
  const Color& c = item.color;
  if (c.a <= 0.001f) return;
  const Rect& r = item.rect;

  if (item.kind == UiDrawItem::Kind::Label) {
    // The anchor counts across, then down from the top: 5 gives column 2 and row 1, the right edge
    // at middle height.
    const int col = item.anchor % 3, row = item.anchor / 3;
    const TextAlign align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
    // The wrap width is cut to whole pixels, so a rectangle narrower than one pixel passes 0,
    // which turns wrapping off.
    const TextTexture* t = text_.Get(item.text, item.pixelSize, item.bold, static_cast<int>(r.width), align, frame);
    if (!t) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    const float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    // Text rows were uploaded top first: v = 0 at the top edge.
    Quad({std::round(x), std::round(y), w, h}, t->uv, c, t->texture);
    return;
  }
  if (item.kind == UiDrawItem::Kind::View) {
    const GLuint tex = item.texture ? cache_.ColorOf(item.texture->id()) : 0;
    // Flush replaces texture 0 with white, so going on would paint a solid block.
    if (!tex) return;
    Quad(r, item.uvRect, c, tex);
    return;
  }
  const float fill = item.fill;
  if (fill <= 0) return;
  if (item.sprite) {
    // Linear fills cut the picture with the rectangle; a radial fill shows
    // it whole.
    Rect part = r;
    Vec4 uv{0, 1, 1, -1};  // v = 0 is the top row of the picture
    if (fill < 1 && item.fillMethod != Fill::Radial360) {
      const bool fromEnd = item.fillOrigin == 1;
      // For x = 10, width 200 and fill 0.25, the part is 50 wide; from the end it starts at x =
      // 160 and shows u from 0.75 to 1.
      if (item.fillMethod == Fill::Horizontal) {
        part.width = r.width * fill;
        uv.z = fill;
        if (fromEnd) {
          part.x = r.x + r.width - part.width;
          uv.x = 1 - fill;
        }
      } else {
        part.height = r.height * fill;
        // v falls from 1 at the bottom, so fill 0.25 shows v 1 to 0.75, the lowest quarter; from
        // the end it shows 0.25 to 0, the top quarter.
        uv.w = -fill;
        if (fromEnd) {
          part.y = r.y + r.height - part.height;
          uv.y = fill;
        }
      }
    }
    Quad(part, uv, c, cache_.TextureFor(item.sprite));
    return;
  }
  if (fill >= 1 || item.fillMethod != Fill::Radial360) {
    Rect part = r;
    Vec4 uv{0, 0, 1, 1};
    if (fill < 1) {
      const bool fromEnd = item.fillOrigin == 1;
      if (item.fillMethod == Fill::Horizontal) {
        part.width = r.width * fill;
        if (fromEnd) part.x = r.x + r.width - part.width;
      } else {
        part.height = r.height * fill;
        if (fromEnd) part.y = r.y + r.height - part.height;
      }
    }
    // The uv is not cut with the rectangle, as the block is one colour throughout.
    Quad(part, text_.atlas() ? text_.whiteUv() : uv, c, Solid());
    return;
  }
  // Radial fill: a fan from the centre, clockwise from the top, clipped to
  // the rectangle.
  Bind(Solid());
  const Vec4 wuv = text_.atlas() ? text_.whiteUv() : Vec4(0.5f, 0.5f, 0, 0);
  const Vec2 centre = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // A half fill takes 32 segments; a fill of 0.01 rounds up to 1 and is raised to 2.
  const int segments = std::max(2, static_cast<int>(std::ceil(64 * fill)));
  // Finds where a ray from the centre leaves the rectangle: the nearer of the side and the top or
  // bottom. With hw 50 and hh 20, angle 0 points up and gives t = 20, a quarter turn gives 50. The
  // 1e-6 tests avoid dividing by zero.
  auto edge = [&](float a) {
    const Vec2 d(std::sin(a), std::cos(a));
    const float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f);
    return centre + d * t;
  };
  const float total = fill * 6.2831853f;
  for (int s = 0; s < segments; ++s) {
    const Vec2 a = edge(total * static_cast<float>(s) / static_cast<float>(segments));
    const Vec2 b = edge(total * static_cast<float>(s + 1) / static_cast<float>(segments));
    // b lies clockwise of a, so this order winds counter-clockwise, as Quad does.
    Vertex(centre.x, centre.y, wuv.x, wuv.y, c);
    Vertex(b.x, b.y, wuv.x, wuv.y, c);
    Vertex(a.x, a.y, wuv.x, wuv.y, c);
  }
}

// Plain quads sample the atlas's white block once it exists, so that they
// batch with labels; before any label, a 1 x 1 white texture.
GLuint UiPass::Solid() const { return text_.atlas() ? text_.atlas() : white_; }

void UiPass::Bind(GLuint texture) {
  // Pending vertices belong to the old texture, so they are drawn before it is replaced.
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
}

void UiPass::Vertex(float x, float y, float u, float v, const Color& c) {
  // Turning happens here and not in the matrix, so items with different turns can share a batch.
  if (turn_.turned()) {
    const Vec2 p = turn_.Apply({x, y});
    x = p.x;
    y = p.y;
  }
  vertices_.insert(vertices_.end(), {x, y, 0.0f, u, v, c.r, c.g, c.b, c.a});
}

void UiPass::Quad(const Rect& r, const Vec4& uv, const Color& c, GLuint texture) {
  Bind(texture);
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.z, v1 = uv.y + uv.w;
  Vertex(x0, y0, u0, v0, c);
  Vertex(x1, y0, u1, v0, c);
  Vertex(x1, y1, u1, v1, c);
  Vertex(x0, y0, u0, v0, c);
  Vertex(x1, y1, u1, v1, c);
  Vertex(x0, y1, u0, v1, c);
}

void UiPass::Flush() {
  if (vertices_.empty()) return;
  ActiveTexture(GL_TEXTURE0);
  BindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
  BindVertexArray(vao_);
  BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // One quad is 54 floats, or 216 bytes, and draws 6 vertices.
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
             GL_STREAM_DRAW);
  DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  ++stats_.drawCalls;
  ++stats_.uiBatches;
  vertices_.clear();
}

}  // namespace platform::gl
