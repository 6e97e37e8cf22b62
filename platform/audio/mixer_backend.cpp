// SDL_mixer output. Clips are resampled to the device rate (and the pitch)
// once, on first use, and kept as chunks.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/audio_system.h"

namespace platform {
namespace {

class MixerBackend final : public AudioBackend {
 public:
  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      if (error) *error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    int channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels);
    channels_ = channels;
    Mix_AllocateChannels(32);
    serial_.assign(32, 0);
    open_ = true;
    return true;
  }

  ~MixerBackend() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Play(const AudioClipPtr& clip, float pitch, float volume, bool loop) override {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return -1;
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(serial_.size())) return -1;
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return ch * 65536 + (++serial_[static_cast<size_t>(ch)] & 0xFFFF);
  }

  void Stop(int voice) override {
    if (Owns(voice)) Mix_HaltChannel(voice / 65536);
  }
  bool IsPlaying(int voice) const override { return Owns(voice) && Mix_Playing(voice / 65536); }
  void SetVolume(int voice, float v) override {
    if (Owns(voice)) Mix_Volume(voice / 65536, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }
  void Advance(float) override {}
  bool audible() const override { return true; }

 private:
  struct Chunk {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  // A voice id names its channel and the play that started it, so a stale id
  // never stops a later sound on the same channel.
  bool Owns(int voice) const {
    if (voice < 0) return false;
    const size_t ch = static_cast<size_t>(voice / 65536);
    return ch < serial_.size() && (serial_[ch] & 0xFFFF) == (voice & 0xFFFF);
  }

  Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch) {
    pitch = std::clamp(std::round(pitch * 100.0f) / 100.0f, 0.1f, 4.0f);
    const auto key = std::make_pair(clip->id(), static_cast<int>(pitch * 100));
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second.chunk;
    const auto& in = clip->samples();
    const double step = pitch * clip->sampleRate() / static_cast<double>(rate_);
    const size_t frames = static_cast<size_t>(static_cast<double>(in.size()) / step);
    Chunk c;
    c.pcm.resize(frames * static_cast<size_t>(channels_));
    for (size_t f = 0; f < frames; ++f) {
      const double pos = static_cast<double>(f) * step;
      const size_t i = static_cast<size_t>(pos);
      const float frac = static_cast<float>(pos - static_cast<double>(i));
      const float a = in[std::min(i, in.size() - 1)], b = in[std::min(i + 1, in.size() - 1)];
      const auto s = static_cast<int16_t>(std::clamp(a + (b - a) * frac, -1.0f, 1.0f) * 32767.0f);
      for (int k = 0; k < channels_; ++k) c.pcm[f * static_cast<size_t>(channels_) + static_cast<size_t>(k)] = s;
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    auto& slot = chunks_[key] = std::move(c);
    return slot.chunk;
  }

  bool open_ = false;
  int rate_ = 44100, channels_ = 2;
  std::vector<int> serial_;
  std::map<std::pair<uint64_t, int>, Chunk> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string* error) {
  auto b = std::make_unique<MixerBackend>();
  if (!b->Open(error)) return nullptr;
  return b;
}

}  // namespace platform
