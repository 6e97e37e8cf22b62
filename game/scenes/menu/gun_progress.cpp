/*
 * Builds the menu card about the next gun, with two faces: a frame holding the progress panel, and
 * an "AllUnlocked" face that starts hidden. The tuned unlock levels are first cut down to those
 * the player has not reached. The panel's callback then makes the caption, picture, name, bar and
 * sound and hands them to two components, NextGunView and GunProgression. Both work on the same
 * bar, picture object, audio source and list of levels.
 */
#include "game/scenes/menu/gun_progress.h"

#include "game/flow/game_manager.h"
#include "game/hud/sound.h"
#include "game/progression/gun_progression.h"
#include "game/scenes/common/aspect_layout.h"
#include "game/scenes/common/ui_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/menu/gun_screen_parts.h"
#include "game/scenes/menu/menu_tables.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
namespace ui = screen_ui;

}  // namespace

GameObject& BuildGunProgress(GameObject& canvas, const platform::SceneValues& values, GameObject& weaponSelect) {
  const UiLayout layout = UiLayout::Load("gun_progress");
  GameObject& card = ui::Node(canvas, "GunProgress", {});
  Responsive(card, layout.Box("GunProgress portrait"), layout.Box("GunProgress landscape"));
  GameObject& frame = ui::Node(card, "Frame", ui::Fill());
  ui::Panel(frame, layout.Color("frame"));
  ui::Panel(Node(frame, layout, "Edge"), layout.Color("edge"));
  // Shown instead of the frame once every gun is unlocked.
  GameObject& done = ui::Node(card, "AllUnlocked", ui::Fill());
  ui::Panel(done, layout.Color("frame"));
  ui::Panel(Node(done, layout, "Edge"), layout.Color("edge"));
  ui::Label(Node(done, layout, "Label"), "all guns unlocked", layout.Whole("labelSize"), true, ui::Colors().ink);
  done.SetActive(false);

  GunProgressFields tuning;
  platform::SceneValues::Apply(values.Section("GunProgression"), tuning);
  GunUnlockFields unlocks;
  platform::SceneValues::Apply(values.Section("GunButton"), unlocks);
  const std::vector<int>& unlock = tuning.unlockLevel;
  const std::vector<int>& levels = unlocks.levelToUnlock;
  // The card is about the next gun still locked: an unlock level already
  // reached is behind the player, whatever the order it was authored in.
  std::vector<int> ahead;
  // The comparison is strict, so a level just reached drops out: at level 5, the entries 3, 5 and
  // 8 leave only 8. The authored order is kept, and the list is empty when no unlock is ahead.
  for (int entry : unlock)
    if (entry > GameManager::Level()) ahead.push_back(entry);

  // The panel sits two levels under the frame, which it hides when no
  // unlock is ahead.
  GameObject& body = ui::Node(frame, "Body", ui::Fill());
  // The callback uses this function's locals by reference, so it has to run before
  // BuildGunProgress returns and must not be kept for later.
  GameObject& panel = ui::Node(body, "Progress", ui::Fill(), [&](GameObject& o) {
    auto& caption = ui::Label(Node(o, layout, "Caption"), "NEXT GUN", layout.Whole("captionSize"), true, ui::Colors().accent,
                              platform::TextAnchor::MiddleLeft);
    GameObject& popUp = Node(o, layout, "NextGun");
    auto& picture = ui::Panel(popUp, Color::White());
    // Lets taps pass through to whatever lies under the picture.
    picture.raycastTarget = false;
    popUp.SetActive(false);
    auto& name = ui::Label(Node(o, layout, "Name"), "", layout.Whole("nameSize"), true, ui::Colors().ink,
                           platform::TextAnchor::MiddleLeft);
    GameObject& track = Node(o, layout, "Track");
    ui::Panel(track, ui::Colors().panelLight);
    auto& fill = ui::Panel(Node(track, layout, "Fill"), ui::Colors().accent);
    // The fill amount counts only for an image of the type Filled; at 0 the bar starts empty.
    fill.type = platform::Image::Type::Filled;
    fill.fillAmount = 0;
    GameObject& when = Node(o, layout, "When");
    auto& whenText = ui::Label(when, "", layout.Whole("whenSize"), false, ui::Colors().muted, platform::TextAnchor::MiddleLeft);

    auto& audio = o.AddComponent<platform::AudioSource>();
    SoundPtr unlockSound;
    // A sound that cannot be loaded is logged and unlockSound stays empty. The card is still
    // built, and both components below are given the empty pointer.
    try {
      unlockSound = Sound::Load("Sound/Unlock");
    } catch (const platform::ResourceError& e) {
      platform::Log::Error(std::string("Gun progress: ") + e.what());
    }

    auto& view = o.AddComponent<NextGunView>();
    view.unlockLevel = ahead;
    // This list is passed whole, unlike the one above: the gun screen reads the same section by
    // gun number, so dropping entries would shift the guns that follow.
    view.levelToUnlock = levels;
    view.picture = picture;
    view.popUp = popUp;
    view.caption = caption;
    view.name = name;
    view.when = whenText;
    view.bar = fill;
    view.allUnlocked = done;
    view.audioSource = audio;
    view.unlockSound = unlockSound;

    auto& progress = o.AddComponent<GunProgression>();
    // Must be the same filtered list the view got, or the bar and the name could speak of
    // different guns.
    progress.unlockLevel = ahead;
    progress.barImage = {fill};
    progress.popUpGun = popUp;
    progress.fillSpeed = tuning.fillSpeed;
    progress.startTime = tuning.startTime;
    progress.timeToShowReward = tuning.timeToShowReward;
    progress.noRewardObject = {when};
    progress.weaponSelect = weaponSelect;
    progress.audioSource = audio;
    progress.unlockSound = unlockSound;
  });
  (void)panel;
  return card;
}

}  // namespace tarnfell
