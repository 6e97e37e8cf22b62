/*
 * Turns meshes, sprites and render textures into GL objects on first request and hands back the
 * stored ones for the same id afterwards, so later changes to the source data are not uploaded.
 * Mesh and sprite entries hold a weak pointer that Collect tests, while render targets leave
 * through the id queue that ForgetTexture fills. References returned by MeshFor and TargetFor stay
 * valid until Collect erases their entry. A GL context must be current for everything here that
 * creates or frees objects, the destructor included.
 */
#include "platform/render/gl/gpu_cache.h"

#include <cstddef>

namespace platform::gl {

// The instance buffer is left alone, since the cache was only given its name.
GpuCache::~GpuCache() {
  for (auto& [id, m] : meshes_) Free(m);
  for (auto& [id, t] : targets_) Free(t);
  for (auto& [id, sp] : sprites_) Free(sp);
}

void GpuCache::Free(GpuSprite& s) { DeleteTextures(1, &s.texture); }

GLuint GpuCache::TextureFor(const SpritePtr& sprite) {
  // One lookup either finds the entry or inserts an empty one. A hit returns before any GL call,
  // so it leaves the texture binding as it was; a miss changes it.
  auto [it, fresh] = sprites_.try_emplace(sprite->id());
  GpuSprite& g = it->second;
  if (!fresh) return g.texture;
  g.source = sprite;
  const PixelImage& px = sprite->pixels();
  GenTextures(1, &g.texture);
  BindTexture(GL_TEXTURE_2D, g.texture);
  // Rows come top first; the UI quads put v = 0 at the top edge for sprites.
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
  // The default minifying filter expects mipmaps. With just level 0 uploaded, the texture would be
  // incomplete without this line.
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return g.texture;
}

void GpuCache::Free(GpuMesh& m) {
  DeleteVertexArrays(1, &m.vao);
  DeleteBuffers(1, &m.vertices);
  DeleteBuffers(1, &m.indices);
}

void GpuCache::Free(GpuTarget& t) {
  DeleteFramebuffers(1, &t.framebuffer);
  DeleteTextures(1, &t.color);
  DeleteRenderbuffers(1, &t.depth);
}

const GpuMesh& GpuCache::MeshFor(const MeshPtr& mesh) {
  auto [it, fresh] = meshes_.try_emplace(mesh->id());
  GpuMesh& g = it->second;
  if (!fresh) return g;
  g.source = mesh;
  g.indexCount = static_cast<GLsizei>(mesh->indices().size());
  GenVertexArrays(1, &g.vao);
  BindVertexArray(g.vao);
  GenBuffers(1, &g.vertices);
  BindBuffer(GL_ARRAY_BUFFER, g.vertices);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
             mesh->vertices().data(), GL_STATIC_DRAW);
  EnableVertexAttribArray(0);
  // The attribute records whichever buffer is bound to GL_ARRAY_BUFFER now, so binding the
  // instance buffer further down does not disturb attributes 0 to 2.
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                      reinterpret_cast<void*>(offsetof(Vertex, position)));
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                      reinterpret_cast<void*>(offsetof(Vertex, normal)));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  GenBuffers(1, &g.indices);
  // The index buffer binding is stored in the vertex array, so this must happen while g.vao is
  // bound.
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)),
             mesh->indices().data(), GL_STATIC_DRAW);
  // Per-instance model matrix (4 columns) and colour.
  BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Columns use locations 3 to 6 at byte offsets 0, 16, 32 and 48, and the colour uses location 7
  // at offset 64. InstanceData must keep this layout, and the locations must match kMeshVertex.
  // Divisor 1 advances them once per instance instead of once per vertex.
  for (GLuint c = 0; c < 5; ++c) {
    EnableVertexAttribArray(3 + c);
    VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(static_cast<uintptr_t>(c * 4 * sizeof(float))));
    VertexAttribDivisor(3 + c, 1);
  }
  BindVertexArray(0);
  return g;
}

const GpuTarget& GpuCache::TargetFor(const RenderTexture& texture) {
  auto [it, fresh] = targets_.try_emplace(texture.id());
  GpuTarget& t = it->second;
  if (!fresh) return t;
  t.width = texture.width();
  t.height = texture.height();
  GenTextures(1, &t.color);
  BindTexture(GL_TEXTURE_2D, t.color);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GenRenderbuffers(1, &t.depth);
  BindRenderbuffer(GL_RENDERBUFFER, t.depth);
  RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  GenFramebuffers(1, &t.framebuffer);
  BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  // A miss leaves the default framebuffer bound, so bind the target after calling TargetFor, not
  // before.
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

GLuint GpuCache::ColorOf(uint64_t id) const {
  auto it = targets_.find(id);
  return it == targets_.end() ? 0 : it->second.color;
}

// A dropped id may have no target if it was never drawn, hence the lookup before freeing.
void GpuCache::Collect() {
  for (uint64_t id : droppedTextures_)
    if (auto it = targets_.find(id); it != targets_.end()) {
      Free(it->second);
      targets_.erase(it);
    }
  droppedTextures_.clear();
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gl
