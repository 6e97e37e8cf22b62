// SDL_mixer output, through the desktop module. Clips are resampled to the
// device rate (and the pitch) once, on first use, and kept as chunks.

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/desktop/desktop_module.h"

namespace platform {
namespace {

// Open must succeed before any other call, since it sets api_ and sizes serial_. Play turns a clip
// into a cached chunk, starts it on a channel and returns an id that the other methods check with
// Owns.
class MixerBackend final : public AudioBackend {
 public:
  bool Open(std::string* error) {
    api_ = desktop::Module(error);
    if (!api_) return false;
    int channels = 2;
    if (api_->audioOpen(32, &rate_, &channels) != 0) {
      if (error) *error = api_->error();
      return false;
    }
    channels_ = channels;
    serial_.assign(32, 0);
    // Set last, so that after a failed Open the destructor leaves the device alone.
    open_ = true;
    return true;
  }

  ~MixerBackend() override {
    if (!open_) return;
    // Playback is halted before the chunks are freed, so that no channel is still reading one, and
    // the device closes last.
    api_->voiceHalt(-1);
    for (auto& [key, c] : chunks_) api_->chunkFree(c.chunk);
    api_->audioClose();
  }

  int Play(const AudioClipPtr& clip, float pitch, float volume, bool loop) override {
    void* chunk = ChunkFor(clip, pitch);
    if (!chunk) return -1;
    const int ch = api_->voicePlay(chunk, loop ? 1 : 0);
    if (ch < 0 || ch >= static_cast<int>(serial_.size())) return -1;
    api_->voiceVolume(ch, volume);
    // The channel sits above the low 16 bits and its play count within them: the first play on
    // channel 3 gives 3 * 65536 + 1 = 196609. The next play there gives 196610, and from then on
    // Owns refuses the first id.
    return ch * 65536 + (++serial_[static_cast<size_t>(ch)] & 0xFFFF);
  }

  void Stop(int voice) override {
    if (Owns(voice)) api_->voiceHalt(voice / 65536);
  }
  bool IsPlaying(int voice) const override { return Owns(voice) && api_->voicePlaying(voice / 65536); }
  void SetVolume(int voice, float v) override {
    if (Owns(voice)) api_->voiceVolume(voice / 65536, v);
  }
  void Advance(float) override {}
  bool audible() const override { return true; }

 private:
  struct Chunk {
    std::vector<int16_t> pcm;
    void* chunk = nullptr;
  };

  // A voice id names its channel and the play that started it, so a stale id
  // never stops a later sound on the same channel.
  bool Owns(int voice) const {
    if (voice < 0) return false;
    const size_t ch = static_cast<size_t>(voice / 65536);
    return ch < serial_.size() && (serial_[ch] & 0xFFFF) == (voice & 0xFFFF);
  }

  void* ChunkFor(const AudioClipPtr& clip, float pitch) {
    // Rounding to hundredths lets close pitches share a chunk: 1.004 and 1.0 both become 1.0. The
    // clamp also keeps step above zero for the division below.
    pitch = std::clamp(std::round(pitch * 100.0f) / 100.0f, 0.1f, 4.0f);
    const auto key = std::make_pair(clip->id(), static_cast<int>(pitch * 100));
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second.chunk;
    const auto& in = clip->samples();
    // Source samples per output frame. At pitch 2, a 44100 Hz clip on a 48000 Hz device steps by
    // 1.8375, so 44100 samples become 24000 frames.
    const double step = pitch * clip->sampleRate() / static_cast<double>(rate_);
    const size_t frames = static_cast<size_t>(static_cast<double>(in.size()) / step);
    Chunk c;
    c.pcm.resize(frames * static_cast<size_t>(channels_));
    for (size_t f = 0; f < frames; ++f) {
      const double pos = static_cast<double>(f) * step;
      const size_t i = static_cast<size_t>(pos);
      const float frac = static_cast<float>(pos - static_cast<double>(i));
      // Both indices stop at the last sample, as i + 1 can pass the end on the final frame.
      const float a = in[std::min(i, in.size() - 1)], b = in[std::min(i + 1, in.size() - 1)];
      const auto s = static_cast<int16_t>(std::clamp(a + (b - a) * frac, -1.0f, 1.0f) * 32767.0f);
      for (int k = 0; k < channels_; ++k) c.pcm[f * static_cast<size_t>(channels_) + static_cast<size_t>(k)] = s;
    }
    c.chunk = api_->chunkMake(c.pcm.data(), static_cast<uint32_t>(c.pcm.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    // Moving the vector keeps its buffer where it is, so the address given to chunkMake still
    // holds, and map entries do not move when others are added.
    auto& slot = chunks_[key] = std::move(c);
    return slot.chunk;
  }

  const desktop::Api* api_ = nullptr;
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
