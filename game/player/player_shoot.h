#pragma once
// The player's gun, a scene singleton. While a finger is on the screen it
// fires every `shootTime` seconds; each shot damages the enemy parts that lie
// under the centre of the screen and that no rock shields, one part per
// end of frame, three times over on heads.
//
// Timing:
//   Awake        instance = this; loads the equipped gun's data.
//   Start        computes the damage, takes the reticle and the player.
//   FixedUpdate  collects the parts under the centre of the screen (enemys),
//                nearest first, and colours the reticle.
//   Update       the firing clock: with a touch, counts shootTimer down and
//                fires on the first frame that finds it at or below 0; with
//                none, resets it to shootTime. The effective interval is
//                shootTime rounded up to whole frames, plus one frame.
//   OnDestroy    hides the muzzle flash.
// The damage routines of overlapping shots walk the shared `enemys` list,
// each at its own index, reading it afresh at every step.

#include <cstdint>
#include <vector>

#include "game/progression/gun_data.h"
#include "game/progression/local_rotate_3d_object.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace platform {
class ParticleSystem;
}

namespace tarnfell {

class AimUI;
class EnemyAI;
class EnemyPart;
class ExplosionPool;
class Player;

// The gun's scene-set numbers.
struct PlayerShootFields {
  int damagePerLevel = 0;
  float maxDistance = 500;
  float shootTime = 0.1f;  // current shot interval, seconds
  float timeToDisableFire = 0.05f;
  float gunBarrelSpeed = 0;  // barrel spin per second of shot interval

  static const platform::TuningTable<PlayerShootFields>& Tuning() {
    using F = PlayerShootFields;
    static const platform::TuningTable<F> table("PlayerShoot", {
        {"shootTime", &F::shootTime, {{0.001, 60}}},
        {"damagePerLevel", &F::damagePerLevel, {{0, 1000000}}},
        {"maxDistance", &F::maxDistance, {{1, 100000}}},
        {"timeToDisableFire", &F::timeToDisableFire, {{0, 60}}},
        {"gunBarrelSpeed", &F::gunBarrelSpeed, {{0, 100000}}},
    });
    return table;
  }
};

class PlayerShoot : public platform::Component, public PlayerShootFields {
 public:
  platform::Handle<AimUI> aimUI;
  // ---- Scene-set ----
  platform::Handle<platform::Animator> shootAnim;       // trigger "Shoot", float "ShootSpeed"
  platform::Handle<platform::Animator> cameraAnimator;  // the same
  platform::LayerMask enemyLayer = platform::Layers::kAll;  // layers of enemy parts and rocks
  platform::Handle<platform::GameObject> armFire;  // the muzzle flash
  platform::Handle<platform::ParticleSystem> shootParticle;
  platform::Handle<LocalRotate3DObject> gunBarrel;  // a rotary gun's barrel, or none
  platform::Handle<ExplosionPool> sparkPool;

  int gun = 0;       // the equipped Gun, from the gun data
  int damage = 0;    // per hit on a body part
  float shootTimer = 0;
  std::vector<platform::Handle<EnemyPart>> enemys;  // under the centre, each physics step
  platform::Handle<platform::GameObject> playerTransform;
  platform::Handle<Player> player;
  GunDataPtr gunData;

  static inline platform::Handle<PlayerShoot> instance;
  // For the event log: every shot, and every hit the damage routine deals.
  static inline platform::Event<const PlayerShoot&> OnShot;
  static inline platform::Event<EnemyAI&, bool /*head*/, int /*damage*/> OnHitEnemy;

  // damage = gun damage + bought Damage levels x damagePerLevel.
  void UpdateUpgrade();
  // A new shot interval and shot animation speed (the fire-rate combo).
  void UpdateFireRate(float newShootTime, float shootSpeed) {
    shootTime = newShootTime;
    if (auto* a = cameraAnimator.get()) a->SetFloat("ShootSpeed", shootSpeed);
    if (auto* a = shootAnim.get()) a->SetFloat("ShootSpeed", shootSpeed);
    if (auto* b = gunBarrel.get()) b->speed = gunBarrelSpeed * shootTime;
  }
  void Shoot();
  void DisableFire();

  static void ResetStaticsForTests() {
    instance.Reset();
    OnShot.Clear();
    OnHitEnemy.Clear();
  }

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  platform::Routine AttackEnemys();
  platform::Vec3 PlayerPosition() const;

  // Kept between physics steps so that their storage is reused.
  std::vector<platform::RaycastHit> hits_;
  std::vector<platform::Handle<EnemyPart>> candidates_;
};

}  // namespace tarnfell
