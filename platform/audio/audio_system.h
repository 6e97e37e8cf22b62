#pragma once
// Sound output. The system plays clips on voices through a backend: SDL_mixer
// on the desktop, or a silent one that only keeps time (headless runs, or
// when no audio device opens, which is logged once).

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"

namespace platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A voice id (>= 0), or -1 when nothing can play.
  virtual int Play(const AudioClipPtr& clip, float pitch, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // Called once per frame with the real time that passed.
  virtual void Advance(float seconds) = 0;
  virtual bool audible() const = 0;
};

std::unique_ptr<AudioBackend> MakeSilentBackend();
// SDL_mixer on the default device; nullptr (and `error` set) without one.
std::unique_ptr<AudioBackend> MakeMixerBackend(std::string* error);

class AudioSystem : public EngineSystem {
 public:
  enum class Mode { Silent, Device };
  // Device mode falls back to silent, logging once, when no device opens.
  AudioSystem(Engine& engine, Mode mode);
  // Plays through `backend` (a recording one in tests).
  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The live system, or nullptr (sources then stay silent).
  static AudioSystem* Current();
  AudioBackend& backend() { return *backend_; }
  bool audible() const { return backend_->audible(); }

  void FrameBegin() override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  AudioSystem* previous_;
};

}  // namespace platform
