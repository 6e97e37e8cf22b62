/*
 * Raises texture sizes to at least 1 x 1, numbers textures from an atomic counter, and passes a
 * destroyed texture's id to the release hook.
 */
#include "platform/render/render_texture.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {
std::atomic<uint64_t> nextTextureId{1};
detail::TextureReleaseHook releaseHook = nullptr;
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextTextureId++) {}

RenderTexture::~RenderTexture() {
  // Null until a hook is set.
  if (releaseHook) releaseHook(id_);
}

namespace detail {
void SetTextureReleaseHook(TextureReleaseHook hook) { releaseHook = hook; }
}  // namespace detail

}  // namespace platform
