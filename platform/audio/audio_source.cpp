/*
 * Starts and stops voices on the current AudioSystem's backend and keeps their ids: the main one
 * in voice_, layered ones in oneShots_. Without a system nothing starts, and disabling the source
 * stops both kinds.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace platform {

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::Play() {
  if (!clip) return;
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  if (voice_ >= 0) audio->backend().Stop(voice_);
  ++playCount_;
  // This is -1 when nothing can play; the count and the event go ahead regardless.
  voice_ = audio->backend().Play(clip, pitch, mute ? 0.0f : volume, loop);
  OnClipStarted.Raise(*clip);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float scale) {
  AudioSystem* audio = AudioSystem::Current();
  if (!c || !audio) return;
  ++playCount_;
  // Finished one-shots are forgotten here, at the next shot, so the list does not grow with every
  // shot fired.
  std::erase_if(oneShots_, [audio](int v) { return !audio->backend().IsPlaying(v); });
  const int v = audio->backend().Play(c, pitch, mute ? 0.0f : volume * scale, false);
  if (v >= 0) oneShots_.push_back(v);
  OnClipStarted.Raise(*c);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = AudioSystem::Current(); audio && voice_ >= 0) audio->backend().Stop(voice_);
  voice_ = -1;
}

void AudioSource::StopAll() {
  Stop();
  if (AudioSystem* audio = AudioSystem::Current())
    for (int v : oneShots_) audio->backend().Stop(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = AudioSystem::Current();
  return audio && voice_ >= 0 && audio->backend().IsPlaying(voice_);
}

}  // namespace platform
