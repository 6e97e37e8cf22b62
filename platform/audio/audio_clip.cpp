#include "platform/audio/audio_clip.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      id_(nextClipId++) {}

float AudioClip::length() const {
  return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

}  // namespace platform
