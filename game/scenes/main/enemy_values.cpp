/*
 * Carries enemy tuning from the scene's data to the enemies, and tells SceneValues which field
 * tables belong to which section of "Main". Registration has to come before the scene is loaded,
 * because loading takes defaults and ranges from the tables. After that, EnemyTuning reads a
 * section once and copies the result onto each enemy. A section may have several tables, one for
 * each struct that is read from it.
 */
#include "game/scenes/main/enemy_values.h"

#include "game/enemies/air_enemy.h"
#include "game/enemies/boat.h"
#include "game/enemies/enemy_helpers.h"
#include "game/enemies/missile.h"
#include "game/enemies/possible_air_path.h"
#include "game/flow/enemy_spawn.h"
#include "game/enemies/vehicle.h"
#include "game/enemies/obstacle_spawn.h"
#include "game/enemies/world_speed_manager.h"
#include "game/hud/gauges/player_gauges.h"
#include "game/hud/gauges/world_space_life_bar.h"
#include "game/player/aim_zoom.h"
#include "game/player/cam_transition.h"
#include "game/player/tutorial_gameplay.h"
#include "game/player/player.h"
#include "game/player/power_up.h"
#include "game/player/player_controller.h"
#include "game/scenes/main/rig_motion.h"
#include "game/hud/hurt_vignette.h"
#include "game/scenes/common/particle_look.h"
#include "game/scenes/common/scene_tables.h"
#include "game/scenes/main/main_tables.h"
#include "game/player/player_shoot.h"
#include "game/scenes/main/player_rig.h"
#include "game/scenes/main/world.h"
#include "game/scenes/main/world_look.h"
#include "game/scenes/main/look.h"
#include "game/scenes/main/gun_models.h"
#include "platform/log/log.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

// Drops are added to the list, not put in its place, so read into a fresh EnemyTuning: a second
// Read would keep the first one's drops as well.
void EnemyTuning::Read(const platform::SceneSection& s, const DropTemplates* drops) {
  platform::SceneValues::Apply(s, fields);
  // Without templates to look names up in, the section's toDrop is not read at all. This suits
  // "Missile", which has no drop table registered.
  if (!drops) return;
  DropFields drop;
  platform::SceneValues::Apply(s, drop);
  // Order and repeats are kept, so a name listed twice gives two entries. With "LifePowerUp" known
  // and "Shield" not, the list gains one template and the log one error.
  for (const std::string& name : drop.toDrop) {
    if (auto it = drops->find(name); it != drops->end())
      toDrop.push_back(it->second);
    else
      platform::Log::Error("scene values: " + s.name() + ".toDrop names \"" + name + "\", which is no drop");
  }
}

// Assigns only the EnemyFields part of the enemy, leaving what its own class adds untouched, and
// replaces its drops. The tuning itself is not changed, so one can serve every copy of a template.
void EnemyTuning::ApplyTo(EnemyAI& e) const {
  static_cast<EnemyFields&>(e) = fields;
  e.toDrop = toDrop;
}

// Section names must match the data file exactly, case included: "Vehicle" and "vehicle" below are
// two sections with different tables. A struct that is newly read from a section of this scene
// needs its line here.
void RegisterMainTables() {
  using platform::SceneValues;
  // Three kinds with four tables each make twelve registrations. The list's type is spelled out
  // because the tables are of different template types, and a bare braced list could not settle on
  // one; here each address converts to a pointer to the common view.
  for (const char* boat : {"Boat", "BoatWeak", "BoatStrong"})
    for (const platform::TuningTableView* t : std::initializer_list<const platform::TuningTableView*>{
             &EnemyFields::Tuning(), &BoatFields::Tuning(), &platform::NavAgentFields::Tuning(), &DropFields::Tuning()})
      SceneValues::RegisterTable("Main", boat, *t);
  // Aircraft differ from boats in two tables: their own fields in place of BoatFields, and
  // SetYPosFields in place of the navigation agent's.
  for (const char* air : {"AirEnemy", "AirEnemyWeak", "AirEnemyStrong"})
    for (const platform::TuningTableView* t : std::initializer_list<const platform::TuningTableView*>{
             &EnemyFields::Tuning(), &AirEnemyFields::Tuning(), &SetYPosFields::Tuning(), &DropFields::Tuning()})
      SceneValues::RegisterTable("Main", air, *t);
  // A missile is tuned as an enemy too, so it shares EnemyFields with boats and aircraft.
  SceneValues::RegisterTable("Main", "Missile", EnemyFields::Tuning());
  SceneValues::RegisterTable("Main", "Missile", MissileFields::Tuning());
  SceneValues::RegisterTable("Main", "Vehicle", VehicleFields::Tuning());
  // Two structs share this section: the spawner's own fields, and the places in the scene that are
  // turned into objects when the enemies are built.
  SceneValues::RegisterTable("Main", "EnemySpawn", EnemySpawnFields::Tuning());
  SceneValues::RegisterTable("Main", "EnemySpawn", SpawnPlaceFields::Tuning());
  SceneValues::RegisterTable("Main", "AirPath*", AirPathFields::Tuning());
  SceneValues::RegisterTable("Main", "AirPath*", AirTrackFields::Tuning());
  SceneValues::RegisterTable("Main", "Player", PlayerFields::Tuning());
  SceneValues::RegisterTable("Main", "PlayerController", PlayerControllerFields::Tuning());
  SceneValues::RegisterTable("Main", "AimZoom", AimZoomFields::Tuning());
  SceneValues::RegisterTable("Main", "HitShake", HitShakeFields::Tuning());
  SceneValues::RegisterTable("Main", "RaiseOnStart", RaiseOnStartFields::Tuning());
  SceneValues::RegisterTable("Main", "ObstacleSpawn", ObstacleSpawnFields::Tuning());
  SceneValues::RegisterTable("Main", "WorldSpeedManager", WorldSpeedFields::Tuning());
  SceneValues::RegisterTable("Main", "CamTransition", CamTransitionFields::Tuning());
  SceneValues::RegisterTable("Main", "TutorialGameplay", TutorialGameplayFields::Tuning());
  SceneValues::RegisterTable("Main", "PlayerBar", PlayerBarFields::Tuning());
  SceneValues::RegisterTable("Main", "FireRatePowerUp", PowerUpFields::Tuning());
  // Both power-ups share PowerUpFields; the life one adds a table for what only it has.
  SceneValues::RegisterTable("Main", "LifePowerUp", PowerUpFields::Tuning());
  SceneValues::RegisterTable("Main", "LifePowerUp", LifePowerUpFields::Tuning());
  SceneValues::RegisterTable("Main", "WorldSpaceLifeBar", WorldSpaceLifeBarFields::Tuning());
  SceneValues::RegisterTable("Main", "PlayerShoot", PlayerShootFields::Tuning());
  SceneValues::RegisterTable("Main", "PlayerShoot", ShootLayerFields::Tuning());
  SceneValues::RegisterTable("Main", "PlotScatter", PlotScatterFields::Tuning());
  SceneValues::RegisterTable("Main", "RockCluster", RockClusterFields::Tuning());
  RegisterSharedTables("Main");
  SceneValues::RegisterTable("Main", "GameManager", RewardBaseFields::Tuning());
  SceneValues::RegisterTable("Main", "powerUpLook", PowerUpLookFields::Tuning());
  SceneValues::RegisterTable("Main", "AimUI", ReticleFields::Tuning());
  // The explosion's sound has a section of its own, while the splash keeps sound, pool and
  // particle look together in "SplashFX".
  SceneValues::RegisterTable("Main", "ExplosionSound", EffectSoundFields::Tuning());
  SceneValues::RegisterTable("Main", "SplashFX", EffectSoundFields::Tuning());
  SceneValues::RegisterTable("Main", "ExplosionFX", EffectPoolFields::Tuning());
  SceneValues::RegisterTable("Main", "SplashFX", EffectPoolFields::Tuning());
  for (const char* fx : {"AirExhaust", "MissileTrail", "WaterTrail", "ExplosionFX", "SplashFX", "ShootParticle", "Spark"})
    SceneValues::RegisterTable("Main", fx, ParticleLook::Tuning());
  SceneValues::RegisterTable("Main", "HurtVignette", HurtVignetteFields::Tuning());
  SceneValues::RegisterTable("Main", "HurtVignette", VignetteLookFields::Tuning());
  SceneValues::RegisterTable("Main", "soundLook", SoundLookFields::Tuning());
  SceneValues::RegisterTable("Main", "camera", CameraLookFields::Tuning());
  SceneValues::RegisterTable("Main", "vehicle", VehicleLookFields::Tuning());
  // The name comes from WorldLookSection instead of being spelled here, so it stays the same as
  // the one that function gives elsewhere.
  SceneValues::RegisterTable("Main", WorldLookSection(World::Desert), WorldLookData::Tuning());
  SceneValues::RegisterTable("Main", "Plot", PlotFields::Tuning());
  SceneValues::RegisterTable("Main", "PlotRow", PlotRowFields::Tuning());
  SceneValues::RegisterTable("Main", "ObstacleRow", ObstacleRowFields::Tuning());
  SceneValues::RegisterTable("Main", "SeaNavigation", SeaNavigationFields::Tuning());
  // ReadGunColors reads this same section through the same struct.
  SceneValues::RegisterTable("Main", "gunLook", GunLookFields::Tuning());
  SceneValues::RegisterTable("Main", "rigLook", RigLookFields::Tuning());
}

}  // namespace tarnfell
