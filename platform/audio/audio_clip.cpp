/*
 * Makes clips either from ready samples or from a recipe that runs on the first read, with the
 * frame count fixed from the start in both cases.
 */
#include "platform/audio/audio_clip.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

// frames_ is counted from the member, which is declared, and so filled, before it. A rate of 0 or
// less becomes 44100, which keeps length() from dividing by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), frames_(samples_.size()),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100), id_(nextClipId++) {}

AudioClip::AudioClip(std::string name, size_t frames, int sampleRate, std::function<std::vector<float>()> make)
    : name_(std::move(name)), frames_(frames), sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      make_(std::move(make)), id_(nextClipId++) {}

const std::vector<float>& AudioClip::samples() const {
  // Threads reading at the same time wait for one run of the recipe. If it throws, the next read
  // tries again.
  std::call_once(made_, [this] {
    if (!make_) return;
    samples_ = make_();
    samples_.resize(frames_);  // the length already told stays true
    make_ = nullptr;
  });
  return samples_;
}

float AudioClip::length() const {
  return static_cast<float>(frames_) / static_cast<float>(sampleRate_);
}

}  // namespace platform
