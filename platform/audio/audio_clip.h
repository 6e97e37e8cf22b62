#pragma once
// A sound: mono float samples in -1..1 at a sample rate. Clips are shared
// and immutable once made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  // Seconds at pitch 1.
  float length() const;
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The game's sounds, synthesised in code (see the README for how each is
// made). Each call returns the one shared clip.
namespace Clips {
AudioClipPtr Gunshot();
AudioClipPtr Explosion();
AudioClipPtr Splash();
AudioClipPtr UnlockChime();
// A seamless 8-second loop.
AudioClipPtr MusicLoop();
}  // namespace Clips

}  // namespace platform
