/*
 * Keeps the process-wide current AudioSystem, through which sources reach a backend, and supplies
 * the timed backend used without a device. Each system remembers the one before it and hands the
 * role back when destroyed. Once per frame the engine's FrameBegin moves the backend's clock on.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/log/log.h"

namespace platform {
namespace {

AudioSystem* current = nullptr;
std::atomic<bool> silenceLogged{false};

// Keeps time for each voice so that isPlaying reads the same as with sound.
class SilentBackend final : public AudioBackend {
 public:
  int Play(const AudioClipPtr& clip, float pitch, float, bool loop) override {
    // The floor keeps a zero or negative pitch from dividing by zero or giving a negative time. A
    // 0.35 s clip at pitch 2 lasts 0.175 s.
    const float p = std::max(0.01f, pitch);
    voices_[next_] = {loop ? -1.0f : clip->length() / p};
    return next_++;
  }
  void Stop(int voice) override { voices_.erase(voice); }
  bool IsPlaying(int voice) const override { return voices_.count(voice) != 0; }
  void SetVolume(int, float) override {}
  void Advance(float seconds) override {
    for (auto it = voices_.begin(); it != voices_.end();) {
      // Loops hold -1, fail the first test and so are never counted down.
      if (it->second.remaining >= 0 && (it->second.remaining -= seconds) <= 0)
        it = voices_.erase(it);
      else
        ++it;
    }
  }
  bool audible() const override { return false; }

 private:
  struct Voice {
    float remaining;  // seconds; -1 loops for ever
  };
  std::unordered_map<int, Voice> voices_;
  int next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

AudioSystem::AudioSystem(Engine& engine, Mode mode) : engine_(engine), previous_(current) {
  if (mode == Mode::Device) {
    std::string why;
    backend_ = MakeMixerBackend(&why);
    if (!backend_ && !silenceLogged.exchange(true))
      Log::Warning("audio: no audio device (" + why + "), the game runs silent");
  }
  // Serves both Silent mode and a failed device. It must precede AddSystem, because FrameBegin
  // uses backend_ unchecked.
  if (!backend_) backend_ = MakeSilentBackend();
  current = this;
  engine_.AddSystem(this);
}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)), previous_(current) {
  if (!backend_) backend_ = MakeSilentBackend();
  current = this;
  engine_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
  engine_.RemoveSystem(this);
  if (current == this) current = previous_;
}

AudioSystem* AudioSystem::Current() { return current; }

// Unscaled time, so slowing or pausing game time does not stretch a voice.
void AudioSystem::FrameBegin() { backend_->Advance(engine_.unscaledDeltaTime()); }

}  // namespace platform
