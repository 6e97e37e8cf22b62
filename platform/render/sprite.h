#pragma once
// Pictures for UI images: RGBA pixels read from PNG files under the asset
// folder. Sprites are shared and immutable once loaded; the renderer uploads
// each one on first use and drops it when the last holder lets go.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/render/renderer.h"

namespace platform {

class Sprite {
 public:
  Sprite(std::string name, PixelImage pixels);

  const std::string& name() const { return name_; }
  const PixelImage& pixels() const { return pixels_; }
  int width() const { return pixels_.width; }
  int height() const { return pixels_.height; }
  // Distinct for every sprite made in this run; the renderer keys its
  // textures by it.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  PixelImage pixels_;
  uint64_t id_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A missing, unreadable or malformed PNG.
class SpriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace Sprites {
// The PNG at resource path `path` ("Sprites/Guns/AR" is Sprites/Guns/AR.png
// under the asset folder). Each path is read once per run and shared.
// Throws SpriteError naming the path and the fault.
SpritePtr Load(std::string_view path);
}  // namespace Sprites

}  // namespace platform
