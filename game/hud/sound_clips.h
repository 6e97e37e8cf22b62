#pragma once
// Sounds played on request from scene events (button presses, animation
// cues), on one audio source.

#include <vector>

#include "game/hud/sound.h"
#include "platform/engine/engine.h"

namespace platform {
class AudioSource;
}

namespace tarnfell {

class SoundClips : public platform::Component {
 public:
  std::vector<SoundPtr> sound;  // for the scene's use
  platform::Handle<platform::AudioSource> source;

  // Plays the clip once on `source`.
  void PlaySound(const SoundPtr& s);
};

// Puts `music` on `audioSource` at its first frame and plays it; looping is
// the source's own setting.
class PlayMusic : public platform::Component {
 public:
  SoundPtr music;
  platform::Handle<platform::AudioSource> audioSource;

 private:
  void Start() override;
};

// On an explosion effect: each time its object becomes active, plays the
// clip chosen by the object's local x scale at that moment: index
// trunc(clamp(scale + 1, 0, count - 1)), the clips ordered from the smallest
// explosion to the largest.
class ExplosionSound : public platform::Component {
 public:
  std::vector<SoundPtr> soundClips;
  platform::Handle<platform::AudioSource> audioSource;

  // The clip index for a local x scale, with `count` clips (count > 0).
  static int ClipIndex(float scaleX, int count);

 private:
  void OnEnable() override;
};

// On a splash effect: each time its object becomes active it turns to look
// toward the player. The player's rig is the object tagged "Player" (this
// folder sits below the player's), taken at the first frame, or at an
// activation that comes before it.
class SplashFX : public platform::Component {
 public:
  static constexpr std::string_view kPlayerTag = "Player";
  platform::Handle<platform::GameObject> playerTransform;

 private:
  void Start() override;
  void OnEnable() override;
  void FindPlayer();
};

}  // namespace tarnfell
