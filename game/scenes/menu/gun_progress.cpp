#include "game/scenes/menu/gun_progress.h"

#include "game/flow/game_manager.h"
#include "game/hud/sound.h"
#include "game/progression/gun_progression.h"
#include "game/scenes/common/aspect_layout.h"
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
  GameObject& card = ui::Node(canvas, "GunProgress", {});
  Responsive(card, ui::At({1, 1}, {560, 170}, {-24, -190}, {1, 1}), ui::At({0, 1}, {600, 170}, {24, -190}, {0, 1}));
  GameObject& frame = ui::Node(card, "Frame", ui::Fill());
  ui::Panel(frame, Color(0.04f, 0.06f, 0.1f, 0.82f));
  ui::Panel(ui::Node(frame, "Edge", ui::Band(1, 5)), ui::kAccent.WithAlpha(0.8f));
  // Shown instead of the frame once every gun is unlocked.
  GameObject& done = ui::Node(card, "AllUnlocked", ui::Fill());
  ui::Panel(done, Color(0.04f, 0.06f, 0.1f, 0.82f));
  ui::Panel(ui::Node(done, "Edge", ui::Band(1, 5)), ui::kAccent.WithAlpha(0.8f));
  ui::Label(ui::Node(done, "Label", ui::Fill(12)), "all guns unlocked", 36, true, ui::kInk);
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
  for (int entry : unlock)
    if (entry > GameManager::Level()) ahead.push_back(entry);

  // The panel sits two levels under the frame, which it hides when no
  // unlock is ahead.
  GameObject& body = ui::Node(frame, "Body", ui::Fill());
  GameObject& panel = ui::Node(body, "Progress", ui::Fill(), [&](GameObject& o) {
    auto& caption = ui::Label(ui::Node(o, "Caption", ui::At({0, 1}, {360, 32}, {200, -24}, {0, 0.5f})), "NEXT GUN",
                              28, true, ui::kAccent, platform::TextAnchor::MiddleLeft);
    GameObject& popUp = ui::Node(o, "NextGun", ui::At({0, 0.5f}, {170, 74}, {18, 8}, {0, 0.5f}));
    auto& picture = ui::Panel(popUp, Color::White());
    picture.raycastTarget = false;
    popUp.SetActive(false);
    auto& name = ui::Label(ui::Node(o, "Name", ui::At({0, 1}, {340, 40}, {200, -62}, {0, 0.5f})), "", 38, true,
                           ui::kInk, platform::TextAnchor::MiddleLeft);
    GameObject& track = ui::Node(o, "Track", {{0, 0}, {1, 0}, {0.5f, 0}, {90, 22}, {-216, 22}});
    ui::Panel(track, ui::kPanelLight);
    auto& fill = ui::Panel(ui::Node(track, "Fill", ui::Fill(3)), ui::kAccent);
    fill.type = platform::Image::Type::Filled;
    fill.fillAmount = 0;
    GameObject& when = ui::Node(o, "When", ui::At({0, 0}, {340, 36}, {200, 66}, {0, 0.5f}));
    auto& whenText = ui::Label(when, "", 30, false, ui::kMuted, platform::TextAnchor::MiddleLeft);

    auto& audio = o.AddComponent<platform::AudioSource>();
    SoundPtr unlockSound;
    try {
      unlockSound = Sound::Load("Sound/Unlock");
    } catch (const platform::ResourceError& e) {
      platform::Log::Error(std::string("Gun progress: ") + e.what());
    }

    auto& view = o.AddComponent<NextGunView>();
    view.unlockLevel = ahead;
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
