#pragma once
// GPU copies of meshes, sprites and render textures, keyed by their ids and dropped
// when the CPU side is gone. Private to the GL backend.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite.h"

namespace platform::gl {

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  std::weak_ptr<const Mesh> source;
};

struct GpuSprite {
  GLuint texture = 0;
  std::weak_ptr<const Sprite> source;
};

struct GpuTarget {
  GLuint framebuffer = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

class GpuCache {
 public:
  // `instanceBuffer` is bound to each mesh's per-instance attributes.
  explicit GpuCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  const GpuMesh& MeshFor(const MeshPtr& mesh);
  const GpuTarget& TargetFor(const RenderTexture& texture);
  // The sprite's texture, uploaded on first use.
  GLuint TextureFor(const SpritePtr& sprite);
  // The colour texture of a render texture drawn before, or 0.
  GLuint ColorOf(uint64_t textureId) const;
  // Frees what belongs to meshes and textures that no longer exist.
  void Collect();
  // Called from RenderTexture's destructor hook.
  void ForgetTexture(uint64_t id) { droppedTextures_.push_back(id); }

 private:
  void Free(GpuMesh& m);
  void Free(GpuTarget& t);
  void Free(GpuSprite& s);
  GLuint instanceBuffer_;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTarget> targets_;
  std::unordered_map<uint64_t, GpuSprite> sprites_;
  std::vector<uint64_t> droppedTextures_;
};

// One instance: model matrix columns and colour.
struct InstanceData {
  float model[16];
  float color[4];
};

}  // namespace platform::gl
