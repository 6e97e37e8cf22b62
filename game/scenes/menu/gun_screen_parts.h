#pragma once
// Small behaviours of the gun screen's content: a locked gun's badge, the
// equipped gun's name, and the next gun shown on the progress card.

#include <string>
#include <vector>

#include "game/hud/sound.h"
#include "game/progression/gun_data.h"
#include "platform/engine/engine.h"

namespace platform {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace platform

namespace tarnfell {

// Shows `badge` at start when the button cannot be pressed (a gun not yet
// reached), after the gun button has had its say.
class GunLockBadge : public platform::Component {
 public:
  platform::Handle<platform::Button> button;
  platform::Handle<platform::GameObject> badge;

 private:
  void Start() override;
};

// The equipped gun's name, following GunDisplayManger::OnSetGun.
class EquippedGunName : public platform::Component {
 public:
  platform::Handle<platform::Text> text;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void Show(const GunData& gun);
};

// On the progress card: the picture and name of the next gun still locked,
// the level it unlocks after, and "all guns unlocked" once none is left.
// Before the second level, where the progress panel does not run, it shows
// the gun and the share of the way itself; a gun unlocked by the level just
// won is named on the caption, with the unlock sound.
class NextGunView : public platform::Component {
 public:
  std::vector<int> unlockLevel;    // the unlock levels still ahead
  std::vector<int> levelToUnlock;  // by Gun value
  platform::Handle<platform::Image> picture;
  platform::Handle<platform::GameObject> popUp;  // the picture's object
  platform::Handle<platform::Text> caption;      // "NEXT GUN"
  platform::Handle<platform::Text> name;
  platform::Handle<platform::Text> when;  // "Unlocks after level N"
  platform::Handle<platform::Image> bar;
  platform::Handle<platform::GameObject> allUnlocked;
  platform::Handle<platform::AudioSource> audioSource;
  SoundPtr unlockSound;

 private:
  void Start() override;
};

// Readable names of the guns for screens.
std::string GunTitle(Gun gun);

}  // namespace tarnfell
