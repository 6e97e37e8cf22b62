/*
 * Fires the gun while a finger is down and damages what lies under the screen's centre.
 * FixedUpdate keeps enemys, the unshielded parts on the camera's centre ray; Update times the
 * shots; Shoot plays the effects and starts AttackEnemys, which walks enemys over several frames
 * while FixedUpdate goes on rebuilding it. Damage is the gun's base plus its upgrade levels,
 * worked out at Start and again when an upgrade is saved.
 */
#include "game/player/player_shoot.h"

#include <algorithm>
#include <limits>

#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_part.h"
#include "game/flow/explosion_pool.h"
#include "game/flow/game_manager.h"
#include "game/hud/aim_ui.h"
#include "game/hud/vibrations.h"
#include "game/player/player.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/upgrade_button.h"
#include "game/progression/upgrade_manager.h"
#include "platform/engine/random.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"

namespace tarnfell {

void PlayerShoot::Awake() {
  instance = this;
  enemys.clear();
  shootTimer = shootTime;
  gunData = GunData::LoadForId(GunDisplayManger::gunId());
  if (gunData) gun = static_cast<int>(gunData->gun);
  // Called even while disabled, as the upgrade panel may be used before the
  // game starts.
  UpgradeManager::OnSaveUpgrade.Add(this, &PlayerShoot::UpdateUpgrade);
}

void PlayerShoot::Start() {
  UpdateUpgrade();
  aimUI = AimUI::instance;
  // Player publishes instance in its Awake, so the lookup waits for Start and does not depend on
  // which Awake ran first.
  player = Player::instance;
  if (auto* p = player.get()) playerTransform = p->gameObject();
}

void PlayerShoot::OnDestroy() {
  UpgradeManager::OnSaveUpgrade.Remove(this, &PlayerShoot::UpdateUpgrade);
  DisableFire();
}

void PlayerShoot::UpdateUpgrade() {
  const int base = gunData ? gunData->damage : 0;
  // Built up from the base on each call, so repeated saves do not add up: base 10, level 3 and 2
  // per level give 16.
  damage = base + UpgradeButton::GetLevel(static_cast<Gun>(gun), UpgradeButton::Upgrades::Damage) * damagePerLevel;
}

void PlayerShoot::Update() {
  if (platform::Input::touchCount() > 0) {
    if (auto* b = gunBarrel.get()) b->SetEnabled(true);
    // Lifting the finger refills the timer, so a touch shorter than shootTime fires nothing. With
    // shootTime 0.1 and frames of 0.04 s the timer goes 0.06, 0.02, -0.02 and the fourth frame
    // shoots.
    if (shootTimer > 0) {
      shootTimer -= platform::Time::deltaTime();
    } else {
      Shoot();
    }
  } else {
    shootTimer = shootTime;
    if (auto* b = gunBarrel.get()) b->SetEnabled(false);
  }
}

platform::Vec3 PlayerShoot::PlayerPosition() const {
  if (const auto* p = playerTransform.get()) return p->transform().position();
  return transform().position();
}

void PlayerShoot::FixedUpdate() {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) return;
  // The centre in whole pixels, as the screen is counted.
  const platform::Vec3 centre(static_cast<float>(platform::Screen::width() / 2),
                              static_cast<float>(platform::Screen::height() / 2), 0);
  platform::Physics::RaycastAll(cam->ScreenPointToRay(centre), hits_, maxDistance, enemyLayer);
  // The physics engine promises no order; nearest first keeps every step's
  // list in the same order, so that overlapping damage routines walking it
  // by index meet each part once.
  std::stable_sort(hits_.begin(), hits_.end(),
            [](const platform::RaycastHit& a, const platform::RaycastHit& b) { return a.distance < b.distance; });
  enemys.clear();
  if (auto* a = aimUI.get()) a->SetAim(!hits_.empty());
  const platform::Vec3 player = PlayerPosition();
  // With no rock hit, the limit stays at the maximum and shields nothing. Distances run from the
  // player to object positions, not along the ray: a rock at 40 drops parts at 40 and 55 and keeps
  // one at 30.
  float nearestRock = std::numeric_limits<float>::max();
  candidates_.clear();
  for (const platform::RaycastHit& hit : hits_) {
    if (hit.collider->CompareTag("Rock")) {
      nearestRock = std::min(nearestRock, platform::Distance(hit.transform().position(), player));
    } else if (auto* part = hit.gameObject().GetComponent<EnemyPart>()) {
      candidates_.push_back(part);
    }
  }
  // A rock shields every part at least as far from the player as it is.
  for (const auto& c : candidates_)
    if (const EnemyPart* part = c.get(); part && platform::Distance(part->transform().position(), player) < nearestRock)
      enemys.push_back(c);
}

void PlayerShoot::Shoot() {
  if (auto* fx = shootParticle.get()) fx->Play();
  if (auto* p = player.get()) p->PlayShootSound(gun);
  if (auto* a = aimUI.get()) a->CallShootAnim();
  if (auto* fire = armFire.get()) {
    fire->SetActive(true);
    platform::Vec3 e = fire->transform().localEulerAngles();
    e.z = static_cast<float>(platform::Random::Range(0, 360));
    fire->transform().SetLocalEulerAngles(e);
    Invoke(&PlayerShoot::DisableFire, timeToDisableFire);
  }
  if (auto* a = shootAnim.get()) a->SetTrigger("Shoot");
  if (auto* a = cameraAnimator.get()) a->SetTrigger("Shoot");
  shootTimer = shootTime;
  Vibrations::Vibrate();
  if (const platform::Camera* cam = platform::Camera::main()) {
    platform::RaycastHit hit;
    // Starts at this object and passes no layer mask, unlike the aiming ray from the camera, so
    // the spark may land on something other than the parts being damaged.
    const platform::Ray ray{transform().position(), cam->transform().forward()};
    // A hit exactly at the world's origin counts as none.
    if (platform::Physics::Raycast(ray, hit, maxDistance) && hit.point != platform::Vec3(0, 0, 0))
      if (auto* pool = sparkPool.get()) pool->InstantiateExplosion(hit.point, 1.0f);
  }
  OnShot.Raise(*this);
  StartCoroutine(AttackEnemys());
}

platform::Routine PlayerShoot::AttackEnemys() {
  // Goes by index and rereads the size because enemys may be cleared and refilled during a wait;
  // an iterator would dangle. A part destroyed meanwhile gives a null handle and is skipped.
  for (size_t i = 0; i < enemys.size(); ++i) {
    if (EnemyPart* part = enemys[i].get()) {
      const bool head = part->CompareTag(EnemyPart::kHeadTag);
      int hit = damage;
      if (head) {
        if (auto* gm = GameManager::instance.get()) ++gm->headshot;
        hit *= EnemyPart::kHeadDamageMultiplier;
      }
      if (i == 0)
        if (auto* a = aimUI.get()) a->CallHitAnim();
      if (EnemyAI* enemy = part->enemyAI.get()) {
        // Raised before the damage, so listeners see the enemy as it was before this hit.
        OnHitEnemy.Raise(*enemy, head, hit);
        enemy->TakeDamage(hit);
      }
    }
    co_await platform::WaitForEndOfFrame();
  }
}

void PlayerShoot::DisableFire() {
  if (auto* fire = armFire.get()) fire->SetActive(false);
}

}  // namespace tarnfell
