#pragma once
// A sound: mono float samples in -1..1 at a sample rate. Clips are shared
// and immutable once made. A clip may be made from a recipe: its samples are
// worked out the first time something reads them (a headless run never
// does), its length is known at once.

#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);
  // `make` must return exactly `frames` samples.
  AudioClip(std::string name, size_t frames, int sampleRate, std::function<std::vector<float>()> make);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const;
  int sampleRate() const { return sampleRate_; }
  // Seconds at pitch 1.
  float length() const;
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  mutable std::vector<float> samples_;
  size_t frames_;
  int sampleRate_;
  mutable std::function<std::vector<float>()> make_;
  mutable std::once_flag made_;
  uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The game's sounds, synthesised in code (see the README for how each is
// made). Each call returns the one shared clip.
namespace Clips {
AudioClipPtr Gunshot();
// One shot of each gun: a rifle's crack, a heavy machine gun's boom and a
// rotary gun's short buzz.
AudioClipPtr RifleShot();
AudioClipPtr HeavyShot();
AudioClipPtr RotaryShot();
// A gun made ready: two metallic clicks around a sliding rasp.
AudioClipPtr GunCock();
// The ringing in the ears after a blast close by, over a muffled thud.
AudioClipPtr BlastRing();
AudioClipPtr Explosion();
AudioClipPtr Splash();
AudioClipPtr UnlockChime();
// A seamless 8-second loop.
AudioClipPtr MusicLoop();
// One of the clips above by its name ("gunshot", "rifle shot", "music loop",
// ...), or nullptr.
AudioClipPtr ByName(std::string_view name);
}  // namespace Clips

}  // namespace platform
