// Sound through SDL_mixer on the default device.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/desktop/module/module.h"

namespace platform::desktop::sdl {
namespace {

int Open(int voices, int* rate, int* channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SetLibraryError();
    return -1;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SetLibraryError();
    // Gives back the subsystem taken above, since the caller has no open device to close.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return -1;
  }
  Uint16 format = 0;
  // The device may open with another rate or channel count than asked for, so the caller is told
  // the real ones.
  Mix_QuerySpec(rate, &format, channels);
  Mix_AllocateChannels(voices);
  return 0;
}

void Close() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Nothing is converted here, so the samples must already have the rate and channel count that Open
// reported.
void* ChunkMake(const void* pcm, uint32_t bytes) {
  // SDL_mixer takes a non-const pointer but only reads a quick-loaded chunk.
  Mix_Chunk* c = Mix_QuickLoad_RAW(static_cast<Uint8*>(const_cast<void*>(pcm)), bytes);
  if (!c) SetLibraryError();
  return c;
}

// Frees the chunk but not the samples, which stay the caller's.
void ChunkFree(void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }
// Channel -1 picks a free one; a loop count of -1 repeats without end, 0 plays once.
int Play(void* c, int loop) { return Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(c), loop ? -1 : 0); }
void Halt(int channel) { Mix_HaltChannel(channel); }
int Playing(int channel) { return Mix_Playing(channel); }
// 0.5 becomes 64 of 128. The clamp matters below zero, where Mix_Volume would only query.
void Volume(int channel, float v) {
  Mix_Volume(channel, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void FillAudio(Api& api) {
  api.audioOpen = &Open;
  api.audioClose = &Close;
  api.chunkMake = &ChunkMake;
  api.chunkFree = &ChunkFree;
  api.voicePlay = &Play;
  api.voiceHalt = &Halt;
  api.voicePlaying = &Playing;
  api.voiceVolume = &Volume;
}

}  // namespace platform::desktop::sdl
