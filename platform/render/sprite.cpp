/*
 * Loads PNG files as shared sprites and remembers them by path. The cache holds weak pointers, so
 * it keeps no sprite alive by itself. The lock is held through the file read, so two threads
 * asking for one path don't both decode it.
 */
#include "platform/render/sprite.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/render/png.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {
std::atomic<uint64_t> nextId{1};
}  // namespace

Sprite::Sprite(std::string name, PixelImage pixels)
    : name_(std::move(name)), pixels_(std::move(pixels)), id_(nextId++) {}

SpritePtr Sprites::Load(std::string_view path) {
  // Shared while anyone holds it; read again after the last holder is gone.
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Sprite>, std::less<>> loaded;
  std::lock_guard lock(mutex);
  // An expired entry fails lock() and falls through to a new read, whose result replaces it.
  if (auto it = loaded.find(path); it != loaded.end())
    if (SpritePtr s = it->second.lock()) return s;
  // Resources::Locate matches this name with its last, empty extension.
  const std::string file = std::string(path) + ".png";
  std::filesystem::path where;
  try {
    where = Resources::Locate(file);
  } catch (const ResourceError& e) {
    // Rethrown so that callers see one error type for lookup and decoding faults.
    throw SpriteError("sprite \"" + std::string(path) + "\": " + e.what());
  }
  PixelImage image;
  std::string error;
  if (!ReadPng(where.string(), image, &error))
    throw SpriteError("sprite \"" + std::string(path) + "\": " + error);
  auto sprite = std::make_shared<const Sprite>(std::string(path), std::move(image));
  loaded[std::string(path)] = sprite;
  return sprite;
}

}  // namespace platform
