#pragma once
// An off-screen colour and depth target that a camera can draw into and a
// raw image can show. The object is plain data; the renderer makes the GPU
// side on first use and drops it when the texture is destroyed.

#include <cstdint>
#include <memory>

namespace platform {

class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Distinct for every texture made in this run; the renderer keys its GPU
  // objects by it.
  uint64_t id() const { return id_; }

 private:
  int width_, height_;
  uint64_t id_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// Hooks the renderer sets so it can free GPU objects of dropped textures.
namespace detail {
using TextureReleaseHook = void (*)(uint64_t id);
void SetTextureReleaseHook(TextureReleaseHook hook);
}  // namespace detail

}  // namespace platform
