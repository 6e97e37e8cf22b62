/*
 * Builds the level's objects from the values of "Main" and wires them together: first the canvas
 * with its HUD and panels, then the ending volumes, effect pools, spawner, enemies, player, world
 * and music. Each step hands handles or references to later ones, so the order matters: the pause
 * panel needs the options panel, the enemies need the spawner, and the hurt veil and the world
 * need the player's rig. Effect templates keep their own copies of the tuning they read, because
 * instances can be made after the build has returned. A sound or veil sprite that fails to load is
 * logged and the build goes on.
 */
#include "game/scenes/main/scene.h"

#include <string>
#include <vector>

#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/hud/ending_post_process.h"
#include "game/hud/gauges/gameplay_ui.h"
#include "game/hud/hurt_vignette.h"
#include "game/hud/sound_clips.h"
#include "game/hud/white_overlay.h"
#include "game/player/player.h"
#include "game/scenes/common/fit_on_screen.h"
#include "game/scenes/common/launch_services.h"
#include "game/scenes/common/loading_screen.h"
#include "game/scenes/main/end_panel.h"
#include "game/scenes/main/hud.h"
#include "game/scenes/main/hud_enemy_bars.h"
#include "game/scenes/main/look.h"
#include "game/scenes/main/build_world.h"
#include "game/scenes/common/scene_parts.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/common/options_panel.h"
#include "game/scenes/common/particle_look.h"
#include "game/scenes/common/tap_hint_line.h"
#include "game/scenes/common/ui_layout.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/main/pause_panel.h"
#include "game/scenes/main/enemies.h"
#include "game/scenes/main/enemy_effects.h"
#include "game/scenes/main/enemy_values.h"
#include "game/scenes/main/main_tables.h"
#include "game/scenes/main/player_rig.h"
#include "game/scenes/main/power_ups.h"
#include "game/scenes/main/reticle.h"
#include "game/scenes/main/sounds.h"
#include "game/progression/back_key.h"
#include "game/progression/gun_display_manger.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/post_process_volume.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Prefab;
using platform::Vec2;
using platform::Vec3;

constexpr const char* kExplosionName = "Explosion";

// The Sounds a data list names, in its order; one that cannot be read is
// logged and left out.
std::vector<SoundPtr> LoadSounds(const platform::SceneSection& s, const char* field,
                                 std::vector<std::string> paths) {
  // The list is taken by value, so Read writes into this function's own copy; both callers here
  // start it empty.
  s.Read(field, paths);
  std::vector<SoundPtr> out;
  for (const std::string& path : paths) {
    // The try sits inside the loop so that one bad path costs only its own clip. The result can
    // then be shorter than the data list, and later clips move up: with three paths of which the
    // second fails, the third ends at index 1.
    try {
      out.push_back(Sound::Load(path));
    } catch (const std::exception& e) {
      platform::Log::Error(e.what());
    }
  }
  return out;
}

// A sound on an effect, chosen by its scale each time it shows.
void AddEffectSound(GameObject& o, std::vector<SoundPtr> clips, float volume) {
  auto& source = o.AddComponent<platform::AudioSource>();
  source.volume = volume;
  auto& sound = o.AddComponent<ExplosionSound>();
  // The move empties only this call's copy. The templates pass their captured list by value, so it
  // is still full for the next instance.
  sound.soundClips = std::move(clips);
  sound.audioSource = source;
}

Prefab ExplosionTemplate(const platform::SceneValues& values) {
  const platform::SceneSection tuning = values.Section("ExplosionSound");
  std::vector<SoundPtr> clips = LoadSounds(tuning, "soundClips", {});
  EffectSoundFields sound;
  // A temporary holder for the tuned fields; only the volume is carried on into the template.
  platform::SceneValues::Apply(tuning, sound);
  const float volume = sound.volume;
  // Fire that turns to smoke as it fades.
  const ParticleLook look = ParticleLook::Read(values.Section("ExplosionFX"));
  // Captured by value, since this function's locals are gone by the time the pool makes its
  // copies.
  return Prefab("ExplosionFX", [clips, volume, look](GameObject& o) {
    AddEffectSound(o, clips, volume);
    // Bursts upward and outward.
    o.transform().SetEulerAngles({-90, 0, 0});
    look.ApplyTo(o.AddComponent<platform::ParticleSystem>());
    // Copies wait in the pool unwoken: their sound is for the first loan.
    o.SetActive(false);
  });
}

// Spray thrown up where a boat goes down, turned toward the player.
Prefab SplashTemplate(const platform::SceneValues& values) {
  // Unlike the explosion, which splits sound and look over two sections, the splash reads its
  // clips, volume and particle look from this one.
  const platform::SceneSection tuning = values.Section("SplashFX");
  std::vector<SoundPtr> clips = LoadSounds(tuning, "soundClips", {});
  EffectSoundFields sound;
  platform::SceneValues::Apply(tuning, sound);
  const float volume = sound.volume;
  const ParticleLook look = ParticleLook::Read(tuning);
  return Prefab("SplashFX", [clips, volume, look](GameObject& o) {
    AddEffectSound(o, clips, volume);
    o.AddComponent<SplashFX>();
    look.ApplyTo(o.AddComponent<platform::ParticleSystem>());
    o.SetActive(false);  // as the explosion's copies
  });
}

}  // namespace

// Over the game screen, under the panels: a red veil after each hit.
void BuildHurtVignette(GameObject& canvas, const platform::SceneValues& values,
                       const platform::Handle<platform::Animator>& hurt) {
  const platform::SceneSection tuning = values.Section("HurtVignette");
  // The holder carries the script and its child carries the image, so the script reaches the
  // picture through the handle set below.
  GameObject& holder = screen_ui::Node(canvas, "HurtVignette", screen_ui::Fill());
  GameObject& veil = screen_ui::Node(holder, "Veil", screen_ui::Fill());
  auto& image = veil.AddComponent<platform::Image>();
  // The veil fills the whole canvas, so it must not catch touches meant for the controls.
  image.raycastTarget = false;
  VignetteLookFields look;
  platform::SceneValues::Apply(tuning, look);
  image.color = look.color;
  // On failure the image simply has no sprite set; the veil is still wired up below.
  try {
    image.sprite = platform::Sprites::Load("Sprites/UI/Vignette");
  } catch (const platform::SpriteError& e) {
    platform::Log::Error(e.what());
  }
  auto& vignette = holder.AddComponent<HurtVignette>();
  vignette.animator = hurt;
  vignette.image = image;
  // The cast to the fields base is a reference, so the values land in the component itself. The
  // same section has already supplied the colour through VignetteLookFields.
  platform::SceneValues::Apply(tuning, static_cast<HurtVignetteFields&>(vignette));
  // Drawn under the reticle and the panels made before it.
  holder.transform().SetSiblingIndex(0);
}

void BuildMainScene(platform::Engine& engine) {
  RegisterMainTables();
  const platform::SceneValues values = platform::SceneValues::Load("Main");
  const MainLook look = LoadMainLook(values);
  screen_ui::ApplyColors(values);
  BuildLoadingScreen(engine);
  BuildLaunchServices(engine);

  GameObject& manager = engine.CreateObject("GameManager");
  auto& gm = manager.AddComponent<GameManager>();
  // A tuned reward base (--tune GameManager.endCoin=N) replaces the one the menu left.
  if (values.Section("GameManager").Overridden("endCoin")) {
    // endCoin is static, so it outlives any one GameManager object; it is overwritten only when
    // the tuning overrides it.
    RewardBaseFields reward;
    platform::SceneValues::Apply(values.Section("GameManager"), reward);
    GameManager::endCoin = reward.endCoin;
  }

  // The screen canvas: the reticle, and the end panel, hidden until the
  // level ends, then brought in by the trigger "Trigger" and faded in by the
  // summary.
  GameObject& canvas = engine.CreateObject("Canvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  const UiLayout screen = UiLayout::Load("main_screen");
  c.referenceResolution = {screen.Number("referenceWidth"), screen.Number("referenceHeight")};
  c.sortingOrder = screen.Whole("sortingOrder");
  BuildReticle(canvas, values);
  GameObject& hint = BuildStartHint(canvas, values);
  const Hud hud = BuildHud(canvas, values);
  BuildEnemyLifeBars(engine, values);
  // Built before the pause panel because that panel takes it as an argument; the sibling order is
  // put right further down.
  const OptionsPanel options = BuildOptionsPanel(canvas, values);
  const PausePanel pause = BuildPausePanel(canvas, values, options);
  // Neither the hint nor the pause button has a part in the end panel.
  if (auto* ui = hud.overlay ? hud.overlay->GetComponent<GameplayUI>() : nullptr) {
    // Reached only if the HUD has an overlay and that overlay carries a GameplayUI; otherwise
    // nothing is registered.
    ui->toDisable.emplace_back(hint);
    ui->toDisable.emplace_back(*pause.button);
  }
  // The back key closes the options, then the pause panel; in play it pauses.
  auto& back = canvas.AddComponent<BackKey>();
  // Each entry pairs a panel with the button that closes it. The order is the priority: with both
  // open, the options give way first.
  back.layers = {{*options.root, *options.close}, {*pause.panel, *pause.resume}};
  back.otherwise = *pause.pauseButton;
  BuildTapHint(canvas, values);  // why an upgrade on the pause panel cannot be bought
  // The pause panel and the tap hint were made after the options, so without this they would be
  // drawn over them.
  options.root->transform().SetAsLastSibling();
  const EndPanel panel = BuildEndPanel(canvas);
  // The manager only receives handles to the end panel's parts here; it uses them when the level
  // ends.
  gm.resultText = panel.result;
  gm.endingCanvasAnim = panel.animator;
  gm.canvasGrup = panel.buttons;
  gm.canvasAnimSpeed = panel.showSpeed;
  BannerFields banner;
  platform::SceneValues::Apply(values.Section("layout"), banner);
  KeepCardsAboveBanner(engine, banner.bannerHeight);

  GameObject& overlay = engine.CreateObject("WhiteOverlay");
  // Parented after the panels, so it comes later among the canvas's children and the flash covers
  // them. The hurt veil, added later still, goes to index 0 and does not disturb this.
  overlay.transform().SetParent(&canvas.transform(), false);
  overlay.AddComponent<platform::RectTransform>().Stretch();
  auto& overlayAnim = overlay.AddComponent<platform::Animator>();
  overlayAnim.AddState("Idle");
  overlayAnim.AddState("Flash");
  // The only transition set here: "Show" takes the overlay from Idle to Flash.
  overlayAnim.AddTriggerTransition("Idle", "Flash", "Show");
  overlay.AddComponent<WhiteOverlay>().animator = overlayAnim;

  GameObject& post = engine.CreateObject("EndingPostProcess");
  auto& ending = post.AddComponent<EndingPostProcess>();
  // Maps 0 to 0 and 1 to 1 with a soft start and finish; halfway, at 0.5, the weight is 0.5.
  ending.volumeWeightCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Each volume's tint is the layout's colour of its name.
  const struct {
    // Serves both as the object's name and as the key of its colour in the screen layout, so
    // renaming one means renaming the other.
    const char* name;
    // Points at the handle inside the ending component, so the loop can fill a different member on
    // each pass.
    platform::Handle<platform::PostProcessVolume>* slot;
  } volumes[] = {
      {"SuccessVolume", &ending.successVolume},
      {"FailureVolume", &ending.failureVolume},
      {"StealthVolume", &ending.stealthVolume},
  };
  for (const auto& v : volumes) {
    GameObject& o = engine.CreateObject(v.name);
    o.transform().SetParent(&post.transform(), false);
    auto& volume = o.AddComponent<platform::PostProcessVolume>();
    // Starts without effect; at weight 0 the tint does not show until the ending raises it.
    volume.weight = 0;
    volume.tint = screen.Color(v.name);
    *v.slot = volume;
  }

  GameObject& explosion = engine.CreateObject(kExplosionName, [&](GameObject& o) {
    auto& pool = o.AddComponent<ExplosionPool>();
    pool.templateObject = ExplosionTemplate(values);
    EffectPoolFields copies;
    // This section is read twice for different fields: the template takes the particle look from
    // it, and this takes the number of copies.
    platform::SceneValues::Apply(values.Section("ExplosionFX"), copies);
    pool.count = copies.poolCount;
  });
  (void)explosion;
  // The same pool component as the explosion's, with its own template and count. The set-up
  // function captures by reference, which suits work done during the build, while the prefab
  // inside it captures by value.
  GameObject& splash = engine.CreateObject(std::string(kSplashPoolName), [&](GameObject& o) {
    auto& pool = o.AddComponent<ExplosionPool>();
    pool.templateObject = SplashTemplate(values);
    EffectPoolFields copies;
    platform::SceneValues::Apply(values.Section("SplashFX"), copies);
    pool.count = copies.poolCount;
  });
  (void)splash;

  // Made before the enemies because BuildEnemies takes its component by reference. The pointer can
  // be dereferenced there since the set-up function has just added that component.
  GameObject& spawner = engine.CreateObject("EnemySpawn", [](GameObject& o) { o.AddComponent<EnemySpawn>(); });
  // Each drop prefab is listed under a name, so a drop is picked by string and the spelling here
  // matters.
  const DropTemplates drops{{"FireRatePowerUp", FireRatePowerUpPrefab(values)},
                            {"LifePowerUp", LifePowerUpPrefab(values)}};
  BuildEnemies(engine, look, values, drops, *spawner.GetComponent<EnemySpawn>());

  engine.CreateObject("GunDisplayManger").AddComponent<GunDisplayManger>();
  const PlayerRig rig = BuildPlayerRig(engine, values, look);
  // Waits for the rig, since the veil is driven by the player's own damage animator.
  BuildHurtVignette(canvas, values, rig.player->playerTakeDamageAnimator);
  BuildMainWorld(engine, look, values, rig.player->gameObject());
  BuildMusic(engine, values);
}

}  // namespace tarnfell
