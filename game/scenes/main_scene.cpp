#include "game/scenes/main_scene.h"

#include <string>

#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/hud/end_text.h"
#include "game/hud/end_text_list.h"
#include "game/hud/ending_post_process.h"
#include "game/hud/white_overlay.h"
#include "game/player/player.h"
#include "game/scenes/stand_ins.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Prefab;
using platform::Vec2;
using platform::Vec3;

constexpr const char* kExplosionName = "Explosion";

// Health by EnemyType value.
constexpr int kEnemyHealth[] = {100, 60, 200, 80, 50, 150};

Prefab EnemyTemplate(EnemyType type) {
  return Prefab(std::string(EnemyTypeName(type)), [type](GameObject& o) {
    auto& enemy = o.AddComponent<StandInEnemy>();
    enemy.health = kEnemyHealth[static_cast<int>(type)];
    enemy.explosionFXName = kExplosionName;
    o.SetTag("Enemy");
  });
}

Prefab EndTextTemplate() {
  return Prefab("EndText", [](GameObject& o) {
    auto& rect = o.AddComponent<platform::RectTransform>();
    rect.Place({0.5f, 0.5f}, {600, 80});
    auto& label = o.AddComponent<platform::Text>();
    label.fontSize = 48;
    auto& line = o.AddComponent<EndText>();
    line.text = label;
    line.scaleSpeed = 4.0f;
    line.step = 20;
  });
}

Prefab ExplosionTemplate() {
  return Prefab("ExplosionFX", [](GameObject& o) {
    auto& fx = o.AddComponent<platform::ParticleSystem>();
    fx.loop = false;
    fx.playOnAwake = false;
    fx.duration = 0.6f;
    fx.emissionRate = 0;
    fx.burstCount = 40;
    fx.startLifetime = 0.8f;
    fx.startSpeed = 6.0f;
    fx.spreadAngle = 80.0f;
    fx.startSize = 0.8f;
    fx.endSize = 2.0f;
    fx.startColor = {1.0f, 0.75f, 0.3f, 1.0f};
    fx.endColor = {0.3f, 0.3f, 0.3f, 0.0f};
    fx.gravity = 2.0f;
  });
}

}  // namespace

void BuildMainScene(platform::Engine& engine) {
  // The end panel: hidden until the level ends, then brought in by the
  // trigger "Trigger" and faded in by the summary.
  GameObject& canvas = engine.CreateObject("Canvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  c.referenceResolution = {1080, 1920};
  c.sortingOrder = 10;

  GameObject& panel = engine.CreateObject("EndPanel");
  panel.transform().SetParent(&canvas.transform(), false);
  panel.AddComponent<platform::RectTransform>().Stretch();
  auto& panelAnim = panel.AddComponent<platform::Animator>();
  panelAnim.AddState("Hidden");
  panelAnim.AddState("Shown");
  panelAnim.AddTriggerTransition("Hidden", "Shown", "Trigger");

  GameObject& result = engine.CreateObject("Result");
  result.transform().SetParent(&panel.transform(), false);
  result.AddComponent<platform::RectTransform>().Place({0.5f, 0.75f}, {800, 160});
  auto& resultText = result.AddComponent<platform::Text>();
  resultText.fontSize = 96;
  resultText.bold = true;

  GameObject& list = engine.CreateObject("EndTextList");
  list.transform().SetParent(&panel.transform(), false);
  list.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {800, 400});
  list.AddComponent<EndTextList>().textTemplate = EndTextTemplate();

  GameObject& buttons = engine.CreateObject("Buttons");
  buttons.transform().SetParent(&panel.transform(), false);
  buttons.AddComponent<platform::RectTransform>().Place({0.5f, 0.2f}, {800, 200});
  auto& group = buttons.AddComponent<platform::CanvasGroup>();
  group.alpha = 0;
  group.interactable = false;

  GameObject& overlay = engine.CreateObject("WhiteOverlay");
  overlay.transform().SetParent(&canvas.transform(), false);
  overlay.AddComponent<platform::RectTransform>().Stretch();
  auto& overlayAnim = overlay.AddComponent<platform::Animator>();
  overlayAnim.AddState("Idle");
  overlayAnim.AddState("Flash");
  overlayAnim.AddTriggerTransition("Idle", "Flash", "Show");
  overlay.AddComponent<WhiteOverlay>().animator = overlayAnim;

  GameObject& post = engine.CreateObject("EndingPostProcess");
  auto& ending = post.AddComponent<EndingPostProcess>();
  ending.volumeWeightCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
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
    volume.weight = 0;
    volume.tint = v.tint;
    *v.slot = volume;
  }

  GameObject& manager = engine.CreateObject("GameManager");
  auto& gm = manager.AddComponent<GameManager>();
  gm.resultText = resultText;
  gm.endingCanvasAnim = panelAnim;
  gm.canvasGrup = group;
  gm.canvasAnimSpeed = 2.0f;

  GameObject& explosion = engine.CreateObject(kExplosionName, [](GameObject& o) {
    auto& pool = o.AddComponent<ExplosionPool>();
    pool.templateObject = ExplosionTemplate();
    pool.count = 10;
  });
  (void)explosion;

  GameObject& spawnPoint = engine.CreateObject("SpawnPoint");
  spawnPoint.transform().SetPosition({0, 0, 60});

  engine.CreateObject("EnemySpawn", [&](GameObject& o) {
    auto& spawn = o.AddComponent<EnemySpawn>();
    for (int t = 0; t <= static_cast<int>(EnemyType::AirEnemyStrong); ++t)
      spawn.enemyList.objects.push_back(EnemyTemplate(static_cast<EnemyType>(t)));
    spawn.spawnTransform = spawnPoint;
    spawn.spawnPositionCount = 5;
    spawn.distanceBetweenPositions = 6.0f;
    spawn.xAxis = true;
  });

  engine.CreateObject("Player", [](GameObject& o) {
    o.AddComponent<Player>();
    o.AddComponent<StandInGunner>();
  });
}

}  // namespace tarnfell
