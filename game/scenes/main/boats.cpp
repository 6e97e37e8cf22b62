/*
 * Turns a boat kind's tuning into a prefab and places the points that boats drive to. The scene
 * values and the model are read once, when the template is made, and the prefab's builder keeps
 * copies, so making a boat reads no section again. The builder adds and tunes the components
 * first, then builds the model, whose callback hands the gunner's parts to the boat, and last
 * hangs the hit zones and the splash.
 */
#include "game/scenes/main/boats.h"

#include <string>

#include "game/enemies/boat.h"
#include "game/enemies/enemy_helpers.h"
#include "game/flow/enemy_spawn.h"
#include "game/scenes/common/model.h"
#include "game/scenes/main/enemy_effects.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/anim/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Vec3;

// Idle, then Shoot on the trigger, back to Idle a moment later.
platform::Animator& BuildGunnerAnimator(GameObject& pivot) {
  auto& anim = pivot.AddComponent<platform::Animator>();
  anim.AddState("Idle");
  anim.AddState("Shoot");
  anim.AddTriggerTransition("Idle", "Shoot", std::string(Boat::kShootTrigger));
  anim.AddTransition({"Shoot", "Idle", {}, 0.3f});
  return anim;
}

}  // namespace

platform::Prefab BoatTemplate(EnemyType type, const EnemyLook& look, const platform::SceneValues& values,
                              const platform::Prefab& missile, const DropTemplates& drops) {
  // One name serves as the section to read, the name the model is loaded under and the prefab's
  // own name.
  const std::string kind(EnemyTypeName(type));
  const platform::SceneSection s = values.Section(kind);
  EnemyTuning tuning;
  tuning.Read(s, &drops);
  BoatFields shooting;
  platform::SceneValues::Apply(s, shooting);
  platform::NavAgentFields drive;
  platform::SceneValues::Apply(s, drive);
  const Model model = Model::Load("boat", kind, {{"hull", look.hull}, {"trim", look.trim}});
  const float scale = look.scale;
  // Captured by value, because the builder runs after this function's locals are gone.
  return platform::Prefab(kind, [=](GameObject& o) {
    auto& boat = o.AddComponent<Boat>();
    tuning.ApplyTo(boat);
    auto& agent = o.AddComponent<platform::NavMeshAgent>();
    // The cast assigns just the tuned base part and leaves the rest of the agent as it was added.
    static_cast<platform::NavAgentFields&>(agent) = drive;
    boat.agent = agent;
    static_cast<BoatFields&>(boat) = shooting;
    boat.missileTemplate = missile;
    // The gun points straight at the player, up and down as well; the whole
    // gunner turns toward the player.
    model.Build(Child(o, "Model", {0, 0, 0}, {0, 0, 0}, {scale, scale, scale}),
                [&](std::string_view name, GameObject& node, bool done) {
                  if (name == "Gun" && !done) node.AddComponent<BoatAim>();
                  if (name != "Gunner" || !done) return;
                  boat.gunnerPivot = node;
                  boat.gunnerAnimator = BuildGunnerAnimator(node);
                  boat.shootSpot = Child(node, "Shoot Spot", model.Anchor("Shoot Spot"));
                });
    // The zones hang straight under the boat, where their poses are quick to
    // follow; the head is near enough the turret's axis to stay put as it turns.
    BoxZone(o, "Body Zone", boat, model.Anchor("Body Zone") * scale, model.Anchor("Body Zone Size") * scale);
    // The head's place is counted from the gunner's, hence the sum: a gunner at height 1 with the
    // head 0.5 above it, at scale 2, gives 3.
    SphereZone(o, "Head Zone", boat, (model.PartPosition("Gunner") + model.PartPosition("Head")) * scale,
               model.AnchorNumber("Head Zone Radius") * scale, true);
    auto& splash = o.AddComponent<DeathBurst>();
    splash.enemy = boat;
    splash.poolName = std::string(kSplashPoolName);
    splash.scale = scale;
  });
}

void BuildFollowPoints(platform::Engine& engine, const platform::SceneValues& values, EnemySpawn& spawn) {
  std::vector<Vec3> points;
  values.Section("EnemySpawn").Read("toFollowPoints", points);
  GameObject& root = engine.CreateObject("Follow Points");
  for (size_t i = 0; i < points.size(); ++i) {
    // Names count from 1, so points[0] becomes "Follow Point 1"; the spawner gets the points in
    // the order of the data.
    GameObject& point = Child(root, "Follow Point " + std::to_string(i + 1), points[i]);
    spawn.toFollowPoints.push_back(point);
  }
}

}  // namespace tarnfell
