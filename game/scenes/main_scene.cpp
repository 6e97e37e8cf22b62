/*
 * Assembles the playing scene in one pass. The look and the tuned values are read first; then come
 * the level flow object, the screen canvas with its panels, the ending effects, the explosion
 * pool, the enemies, the player, the world and the music. The order matters, since later steps
 * take what earlier ones made: the hint and the pause button go into the HUD's list of things to
 * disable, and the end panel's parts go into the GameManager.
 */
#include "game/scenes/main_scene.h"

#include <string>

#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/hud/ending_post_process.h"
#include "game/hud/gauges/gameplay_ui.h"
#include "game/hud/white_overlay.h"
#include "game/player/player.h"
#include "game/scenes/common/fit_on_screen.h"
#include "game/scenes/common/launch_services.h"
#include "game/scenes/common/loading_screen.h"
#include "game/scenes/end_panel.h"
#include "game/scenes/main/hud.h"
#include "game/scenes/main/hud_enemy_bars.h"
#include "game/scenes/main_look.h"
#include "game/scenes/main_world.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/common/options_panel.h"
#include "game/scenes/main/pause_panel.h"
#include "game/scenes/main/enemies.h"
#include "game/scenes/main/player_rig.h"
#include "game/scenes/main/power_ups.h"
#include "game/scenes/main/reticle.h"
#include "game/scenes/main/sounds.h"
#include "game/progression/gun_display_manger.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/resources/scene_values.h"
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

Prefab ExplosionTemplate() {
  return Prefab("ExplosionFX", [](GameObject& o) {
    // Bursts upward and outward.
    o.transform().SetEulerAngles({-90, 0, 0});
    auto& fx = o.AddComponent<platform::ParticleSystem>();
    fx.loop = false;
    // Nothing plays until it is asked for. With an emission rate of 0 and no loop, the 60
    // particles come as a single burst instead of a stream.
    fx.playOnAwake = false;
    fx.duration = 0.6f;
    fx.emissionRate = 0;
    fx.burstCount = 60;
    // Fire that turns to smoke as it fades.
    fx.startLifetime = 1.2f;
    fx.startSpeed = 9.0f;
    fx.spreadAngle = 70.0f;
    fx.startSize = 1.2f;
    fx.endSize = 3.8f;
    fx.startColor = {1.0f, 0.6f, 0.15f, 1.0f};
    fx.endColor = {0.18f, 0.17f, 0.17f, 0.0f};
    fx.gravity = 3.0f;
  });
}

}  // namespace

void BuildMainScene(platform::Engine& engine) {
  // Read once and handed to the enemies, the player rig and the world, so that all three work from
  // the same look.
  const MainLook look = LoadMainLook();
  BuildLoadingScreen(engine);
  BuildLaunchServices(engine);
  const platform::SceneValues values = platform::SceneValues::Load("Main");

  GameObject& manager = engine.CreateObject("GameManager");
  auto& gm = manager.AddComponent<GameManager>();
  // A tuned reward base (--tune GameManager.endCoin=N) replaces the one the menu left.
  if (const auto values = platform::SceneValues::Load("Main"); values.Section("GameManager").Overridden("endCoin"))
    values.Section("GameManager").Read("endCoin", GameManager::endCoin);

  // The screen canvas: the reticle, and the end panel, hidden until the
  // level ends, then brought in by the trigger "Trigger" and faded in by the
  // summary.
  GameObject& canvas = engine.CreateObject("Canvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  c.referenceResolution = {1080, 1920};
  c.sortingOrder = 10;
  BuildReticle(canvas, values);
  GameObject& hint = BuildStartHint(canvas, values);
  const Hud hud = BuildHud(canvas, values);
  BuildEnemyLifeBars(engine, values);
  const OptionsPanel options = BuildOptionsPanel(canvas, values);
  const PausePanel pause = BuildPausePanel(canvas, values, options);
  // Neither the hint nor the pause button has a part in the end panel.
  if (auto* ui = hud.overlay ? hud.overlay->GetComponent<GameplayUI>() : nullptr) {
    // Reached when the HUD came with an overlay that carries a GameplayUI. Without one, neither
    // object is listed and the scene is built all the same.
    ui->toDisable.emplace_back(hint);
    ui->toDisable.emplace_back(*pause.button);
  }
  // Later siblings draw over earlier ones, so this lifts the options panel above the pause panel,
  // which was made after it. What joins the canvas below this line, such as the white overlay,
  // comes later still.
  options.root->transform().SetAsLastSibling();
  const EndPanel panel = BuildEndPanel(canvas);
  // The GameManager was made before the canvas, so its references into the end panel can be filled
  // in only now.
  gm.resultText = panel.result;
  gm.endingCanvasAnim = panel.animator;
  gm.canvasGrup = panel.buttons;
  gm.canvasAnimSpeed = 2.0f;
  // When the section "layout" gives no banner height, 150 is used.
  KeepCardsAboveBanner(engine, values.Section("layout").Get("bannerHeight", 150.0f));

  GameObject& overlay = engine.CreateObject("WhiteOverlay");
  overlay.transform().SetParent(&canvas.transform(), false);
  overlay.AddComponent<platform::RectTransform>().Stretch();
  auto& overlayAnim = overlay.AddComponent<platform::Animator>();
  overlayAnim.AddState("Idle");
  overlayAnim.AddState("Flash");
  // The trigger "Show" is the one way from Idle to Flash, and no transition leads back.
  overlayAnim.AddTriggerTransition("Idle", "Flash", "Show");
  overlay.AddComponent<WhiteOverlay>().animator = overlayAnim;

  GameObject& post = engine.CreateObject("EndingPostProcess");
  auto& ending = post.AddComponent<EndingPostProcess>();
  // The curve climbs from 0 at time 0 to 1 at time 1, gently at both ends.
  ending.volumeWeightCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Each row pairs a volume's name and tint with the field of EndingPostProcess that has to refer
  // to it. The loop below makes the object and fills that field in the same turn, so a further
  // volume needs one more row and no more code.
  const struct {
    const char* name;
    platform::Color tint;
    platform::Handle<platform::PostProcessVolume>* slot;
  } volumes[] = {
      {"SuccessVolume", {1.0f, 0.9f, 0.6f, 0.5f}, &ending.successVolume},
      {"FailureVolume", {0.3f, 0.3f, 0.35f, 0.6f}, &ending.failureVolume},
      {"StealthVolume", {0.2f, 0.35f, 0.5f, 0.5f}, &ending.stealthVolume},
  };
  for (const auto& v : volumes) {
    GameObject& o = engine.CreateObject(v.name);
    o.transform().SetParent(&post.transform(), false);
    auto& volume = o.AddComponent<platform::PostProcessVolume>();
    // At weight 0 a volume has no effect, so the picture stays untinted until an ending raises one
    // of them.
    volume.weight = 0;
    volume.tint = v.tint;
    *v.slot = volume;
  }

  GameObject& explosion = engine.CreateObject(kExplosionName, [](GameObject& o) {
    auto& pool = o.AddComponent<ExplosionPool>();
    pool.templateObject = ExplosionTemplate();
    pool.count = 24;
  });
  (void)explosion;

  GameObject& spawner = engine.CreateObject("EnemySpawn", [](GameObject& o) { o.AddComponent<EnemySpawn>(); });
  const DropTemplates drops{{"FireRatePowerUp", FireRatePowerUpPrefab(values)},
                            {"LifePowerUp", LifePowerUpPrefab(values)}};
  // The dereference relies on the creation callback above, which put the EnemySpawn component on
  // this object.
  BuildEnemies(engine, look, values, drops, *spawner.GetComponent<EnemySpawn>());

  engine.CreateObject("GunDisplayManger").AddComponent<GunDisplayManger>();
  // The rig has to come before the world: BuildMainWorld takes the player's object, moves it under
  // the vehicle and hangs the camera on it.
  const PlayerRig rig = BuildPlayerRig(engine, values, look);
  BuildMainWorld(engine, look, values, rig.player->gameObject());
  BuildMusic(engine, values);
}

}  // namespace tarnfell
