/*
 * Builds a shooting range out of the tables, values and look of "Main", so a change to the gun's
 * tuning there shows up here too. The player's rig is built before the targets because its
 * shooting mask decides the layer they are put on. The range model's anchors place the player,
 * both targets and the rock.
 */
#include "game/scenes/main/enemy_values.h"
#include "game/scenes/range/scene.h"

#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_part.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/scenes/main/player_rig.h"
#include "game/scenes/main/reticle.h"
#include "game/scenes/main/look.h"
#include "game/scenes/common/ui_parts.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/scene_parts.h"
#include "game/scenes/main/world_look.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Vec3;

// A target that soaks up every hit.
class RangeTarget : public EnemyAI {
 public:
  // Refills the health instead of removing the object, so the target stays in place however often
  // it is brought down.
  void Die() override { health = maxHealth; }
};

// The model supplies both the visible shape and the hit box: one anchor gives the zone's place,
// and the "Hit Zone Size" anchor is read as the box's dimensions, not as a position. Only the
// child zone is put on the given layer, which must be one that the gun's mask includes.
void Target(platform::Engine& engine, const Model& model, int layer, const Vec3& at) {
  engine.CreateObject("Target", [&](GameObject& o) {
    o.transform().SetPosition(at);
    auto& target = o.AddComponent<RangeTarget>();
    target.health = 1000000;
    target.explosionFXName = "Explosion";
    model.Build(o);
    GameObject& zone = Child(o, "Hit Zone", model.Anchor("Hit Zone"));
    zone.SetLayer(layer);
    auto& box = zone.AddComponent<platform::BoxCollider>();
    box.SetSize(model.Anchor("Hit Zone Size"));
    box.SetTrigger(true);
    // Links the child's collider back to the target on the parent object, which holds the health.
    zone.AddComponent<EnemyPart>().enemyAI = target;
  });
}

}  // namespace

void BuildRangeScene(platform::Engine& engine) {
  RegisterMainTables();
  const platform::SceneValues values = platform::SceneValues::Load("Main");
  const MainLook look = LoadMainLook(values);
  screen_ui::ApplyColors(values);

  // Raises the start that wakes the rig.
  engine.CreateObject("GameManager").AddComponent<GameManager>();
  GameObject& canvas = engine.CreateObject("Canvas");
  auto& c = canvas.AddComponent<platform::Canvas>();
  c.referenceResolution = {1080, 1920};
  c.sortingOrder = 10;
  BuildReticle(canvas, values);
  // The object's name is the same as the explosionFXName given to each target, so the two must
  // change together.
  engine.CreateObject("Explosion", [](GameObject& o) {
    auto& pool = o.AddComponent<ExplosionPool>();
    pool.templateObject = platform::Prefab("Puff", [](GameObject& p) { p.AddComponent<platform::ParticleSystem>(); });
    pool.count = 1;
  });

  // A still deck over a calm sea, under the desert sky.
  const WorldLookData world = LoadWorldLook(values, World::Desert);
  // The reset has to come before the sky and light fields are set, or it would undo them.
  platform::RenderSettings::Reset();
  platform::RenderSettings& sky = platform::RenderSettings::current();
  sky.skybox = platform::MakeMaterial(world.skyZenith, platform::Shading::Sky, "Sky");
  sky.skybox->secondaryColor = world.skyHorizon;
  sky.skyColor = world.skyZenith;
  sky.ambientLight = world.ambient;
  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles(world.sunEuler);
  sun.AddComponent<platform::Light>();
  const Model range = Model::Load("range", "", {{"sea", world.sea}, {"deck", look.vehicle.deck}});
  range.Build(engine.CreateObject("Range"));

  const Vec3 place = range.Anchor("Player");
  const PlayerRig rig = BuildPlayerRig(engine, values, look);
  rig.player->transform().SetPosition(place);
  int layer = 0;
  // The mask can hold several layers but an object sits on just one, so the lowest set bit is
  // taken: a mask of 0x600 (bits 9 and 10) gives layer 9. An empty mask leaves layer 0.
  for (int l = 0; l < 32; ++l)
    if (rig.shoot->enemyLayer & (1u << l)) {
      layer = l;
      break;
    }

  // Straight down the gun's starting line: at the height where that line
  // meets the sea 40 units out, so the reticle starts on it. A second one
  // behind a rock, off to the side.
  const Vec3 eye = place + Vec3(0, look.camera.height, look.camera.back);
  // Keeps the eye's x and z but drops to height 0, so the anchors added below are offsets from the
  // point at sea level under the eye. An eye at (0, 5, -5) gives (0, 0, -5).
  const Vec3 ahead(eye.x, 0, eye.z);
  const Model target = Model::Load("range_target", "Target");
  Target(engine, target, layer, ahead + range.Anchor("Near Target"));
  Target(engine, target, layer, ahead + range.Anchor("Far Target"));
  const Model stone = Model::Load("range_rock", "", {{"rock", world.rock}});
  engine.CreateObject("Rock", [&](GameObject& o) {
    o.transform().SetPosition(ahead + range.Anchor("Rock"));
    o.SetTag("Rock");
    // The rock shares the targets' layer, so a query with the gun's mask can meet it too; its tag
    // tells it apart, and it has no EnemyPart.
    o.SetLayer(layer);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetSize(stone.Anchor("Size"));
    box.SetTrigger(true);
    stone.Build(o);
  });
}

}  // namespace tarnfell
