#pragma once
// An audio backend that records every voice it is asked to play, for tests
// of what sounds, at what pitch. Put it in place with RecordingAudio.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"

namespace tests {

struct PlayedVoice {
  std::string clip;
  float pitch;
  float volume;
  bool loop;
};

class RecordingBackend : public platform::AudioBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<std::vector<PlayedVoice>> played) : played_(std::move(played)) {}
  int Play(const platform::AudioClipPtr& clip, float pitch, float volume, bool loop) override {
    played_->push_back({clip ? clip->name() : std::string(), pitch, volume, loop});
    return static_cast<int>(played_->size()) - 1;
  }
  void Stop(int) override {}
  bool IsPlaying(int) const override { return false; }
  void SetVolume(int, float) override {}
  void Advance(float) override {}
  bool audible() const override { return false; }

 private:
  std::shared_ptr<std::vector<PlayedVoice>> played_;
};

// The engine's audio system for the life of the object, recording voices.
class RecordingAudio {
 public:
  explicit RecordingAudio(platform::Engine& engine)
      : played_(std::make_shared<std::vector<PlayedVoice>>()),
        system_(engine, std::make_unique<RecordingBackend>(played_)) {}
  const std::vector<PlayedVoice>& played() const { return *played_; }
  std::vector<std::string> clips() const {
    std::vector<std::string> out;
    for (const auto& v : *played_) out.push_back(v.clip);
    return out;
  }
  void Clear() { played_->clear(); }

 private:
  std::shared_ptr<std::vector<PlayedVoice>> played_;
  platform::AudioSystem system_;
};

}  // namespace tests
