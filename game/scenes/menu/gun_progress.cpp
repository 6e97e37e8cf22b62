/*
 * Puts together the progress card: a visible frame, the labels, picture and bar on it, and the two
 * components that run them. NextGunView fills in the next gun's picture, name and level text,
 * while GunProgression gets the bar, the pop-up, the sound and the objects for the reward and
 * no-reward cases. Both must be given the same unlock list, or the text and the bar could speak of
 * different guns.
 */
#include "game/scenes/menu/gun_progress.h"

#include "game/hud/sound.h"
#include "game/progression/gun_progression.h"
#include "game/scenes/common/aspect_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/menu/gun_screen_parts.h"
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

  const platform::SceneSection tuning = values.Section("GunProgression");
  // `unlock` need not be in rising order, while `levels` is indexed by Gun value: by default gun 1
  // opens at level 5 and gun 2 at level 10.
  std::vector<int> unlock{10, 5}, levels{0, 5, 10};
  tuning.Read("unlockLevel", unlock);
  values.Section("GunButton").Read("levelToUnlock", levels);

  GameObject& panel = ui::Node(frame, "Progress", ui::Fill(), [&](GameObject& o) {
    ui::Label(ui::Node(o, "Caption", ui::At({0, 1}, {260, 40}, {200, -30}, {0, 0.5f})), "NEXT GUN", 28, true,
              ui::kAccent, platform::TextAnchor::MiddleLeft);
    GameObject& popUp = ui::Node(o, "NextGun", ui::At({0, 0.5f}, {170, 74}, {18, 8}, {0, 0.5f}));
    auto& picture = ui::Panel(popUp, Color::White());
    picture.raycastTarget = false;
    popUp.SetActive(false);
    auto& name = ui::Label(ui::Node(o, "Name", ui::At({0, 1}, {340, 50}, {200, -70}, {0, 0.5f})), "", 38, true,
                           ui::kInk, platform::TextAnchor::MiddleLeft);
    // The track stretches with the card: it is 216 narrower than its parent and its centre sits 90
    // right of the middle, which leaves 198 free on the left for the picture and 18 on the right.
    // On the 560 wide card it is 344 long.
    GameObject& track = ui::Node(o, "Track", {{0, 0}, {1, 0}, {0.5f, 0}, {90, 22}, {-216, 22}});
    ui::Panel(track, ui::kPanelLight);
    auto& fill = ui::Panel(ui::Node(track, "Fill", ui::Fill(3)), ui::kAccent);
    fill.type = platform::Image::Type::Filled;
    fill.fillAmount = 0;
    // `When` and `Unlocked` take the same place, so only one of them may show at a time; they go
    // to GunProgression as its no-reward and reward objects.
    GameObject& when = ui::Node(o, "When", ui::At({0, 0}, {340, 40}, {200, 70}, {0, 0.5f}));
    auto& whenText = ui::Label(when, "", 30, false, ui::kMuted, platform::TextAnchor::MiddleLeft);
    GameObject& unlocked = ui::Node(o, "Unlocked", ui::At({0, 0}, {340, 40}, {200, 70}, {0, 0.5f}));
    ui::Label(unlocked, "UNLOCKED! Open GUNS", 30, true, Color(0.35f, 0.95f, 0.5f), platform::TextAnchor::MiddleLeft);
    unlocked.SetActive(false);
    GameObject& glow = ui::Node(o, "Glow", ui::Fill(-6));
    ui::Panel(glow, Color(0.35f, 0.95f, 0.5f, 0.18f)).raycastTarget = false;
    glow.SetActive(false);

    auto& view = o.AddComponent<NextGunView>();
    view.unlockLevel = unlock;
    view.levelToUnlock = levels;
    view.picture = picture;
    view.name = name;
    view.when = whenText;

    auto& audio = o.AddComponent<platform::AudioSource>();
    auto& progress = o.AddComponent<GunProgression>();
    progress.unlockLevel = unlock;
    progress.barImage = {fill};
    progress.popUpGun = popUp;
    tuning.Read("fillSpeed", progress.fillSpeed);
    tuning.Read("startTime", progress.startTime);
    tuning.Read("timeToShowReward", progress.timeToShowReward);
    progress.rewardObject = {unlocked, glow};
    progress.noRewardObject = {when};
    // The frame holds all that is visible, and this component too, since its own object is a child
    // of the frame.
    progress.toDisable = {frame};
    progress.weaponSelect = weaponSelect;
    progress.audioSource = audio;
    // A sound that fails to load is logged and the card is still built.
    try {
      progress.unlockSound = Sound::Load("Sound/Unlock");
    } catch (const platform::ResourceError& e) {
      platform::Log::Error(std::string("Gun progress: ") + e.what());
    }
  });
  (void)panel;
  return card;
}

}  // namespace tarnfell
