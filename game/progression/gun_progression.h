#pragma once
// The progress panel toward the next gun: at start it picks the unlock
// level ahead, then fills its bars from the share of the way done before
// the last level to the share done now; when that level is reached it plays
// the unlock sound and shows the reward, otherwise the no-reward objects.
//
// Timing (Start, once):
//   level number 0 or 1: hides `toDisable`, and nothing runs.
//   otherwise walks `unlockLevel` first to last; each entry at or above the
//   level number overwrites the choice (authored in descending order, the
//   nearest one ahead stands), and starts the fill.
//   no unlock ahead: hides the object two levels above (which ends the
//   fill), shows `weaponSelect`, hides `popUpGun`.
//   otherwise: shows `popUpGun`, and `weaponSelect` too when the level
//   number is the unlock level.
// The fill waits `startTime`, moves `fillSpeed` a second of game time, then
// shows each result object `timeToShowReward` seconds after the last.

#include <vector>

#include "game/hud/sound.h"
#include "platform/engine/engine.h"

namespace platform {
class AudioSource;
class Image;
}  // namespace platform

namespace tarnfell {

class GunProgression : public platform::Component {
 public:
  // ---- Scene-set ----
  std::vector<int> unlockLevel;
  std::vector<platform::Handle<platform::Image>> barImage;  // filled alike
  platform::Handle<platform::GameObject> popUpGun;
  float fillSpeed = 0.5f;
  float startTime = 0.5f;
  float timeToShowReward = 0.3f;
  std::vector<platform::Handle<platform::GameObject>> rewardObject;
  std::vector<platform::Handle<platform::GameObject>> noRewardObject;
  std::vector<platform::Handle<platform::GameObject>> toDisable;
  platform::Handle<platform::GameObject> weaponSelect;
  platform::Handle<platform::AudioSource> audioSource;
  SoundPtr unlockSound;

  int nextLevel = -1;
  int currentLevel = 0;

  // The unlock level the walk picks for a level number, or -1.
  static int NextUnlock(const std::vector<int>& unlockLevel, int level);

  platform::Routine Fill();

 private:
  void Start() override;
  void SetFill(float amount);
};

}  // namespace tarnfell
