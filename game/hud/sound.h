#pragma once
// A sound data asset: one audio clip, loaded by resource path ("Sound/" +
// name). Its file names the clip: {"clip": "rifle shot"}; the clips are made
// in code (platform::Clips).

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace tarnfell {

class Sound {
 public:
  explicit Sound(platform::AudioClipPtr clip) : clip_(std::move(clip)) {}
  const platform::AudioClipPtr& Clip() const { return clip_; }

  // Throws platform::ResourceError naming the path when the file is missing,
  // malformed or names no clip.
  static std::shared_ptr<const Sound> Load(std::string_view path);
  // The asset a loaded clip came from, by its name under "Sound/"
  // ("Explosion"); a clip no Sound has loaded goes by its own name.
  static std::string NameOf(const platform::AudioClip& clip);

 private:
  platform::AudioClipPtr clip_;
};

using SoundPtr = std::shared_ptr<const Sound>;

}  // namespace tarnfell
