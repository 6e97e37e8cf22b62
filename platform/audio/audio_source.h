#pragma once
// Plays clips from a scene object. Play() plays `clip` (looping when `loop`
// is set) at `pitch`; a pitch of 2 plays an octave up in half the time.
// PlayOneShot layers a clip over whatever this source is playing. Voices
// started by a source stop when it is disabled or destroyed.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace platform {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void Stop();
  // True while the main voice (from Play) sounds.
  bool isPlaying() const;
  // How many voices were started, for tests and tools.
  int playCount() const { return playCount_; }
  // Raised with the clip each time any source starts a voice (the silent
  // backend counts), for tools that log what is heard.
  static inline Event<const AudioClip&> OnClipStarted;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void StopAll();

  int voice_ = -1;
  std::vector<int> oneShots_;
  int playCount_ = 0;
};

}  // namespace platform
