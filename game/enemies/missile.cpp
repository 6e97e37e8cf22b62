/*
 * Launches a missile, flies it by tweens and ends it. Fire copies the template and calls Drop,
 * which starts the flight and schedules Attack for the same duration. Attack measures the distance
 * to the player, applies the damage and ends in Die. LaunchMissile puts an extra leg in front of
 * Drop.
 */
#include "game/enemies/missile.h"

#include <limits>

#include "game/hud/vibrations.h"
#include "game/player/player.h"
#include "platform/log/log.h"
#include "platform/tween/tween.h"

namespace tarnfell {

Missile* Missile::Fire(const platform::Prefab& missileTemplate, const platform::Vec3& at, float timeToHitPlayer,
                       EnemyAI& by) {
  platform::GameObject& copy = platform::Instantiate(missileTemplate, at, platform::Identity());
  auto* missile = copy.GetComponent<Missile>();
  if (!missile) {
    platform::Log::Error("'" + by.gameObject().name() + "' fired '" + copy.name() + "', which is not a missile");
    platform::Destroy(copy);
    return nullptr;
  }
  missile->Drop(timeToHitPlayer);
  OnAnyFired.Raise(*missile, by);
  return missile;
}

void Missile::Drop(float timeToDrop, const platform::Vec3& offset) {
  const Player* player = Player::instance.get();
  // The goal is fixed here and does not follow the player, who can therefore move out of reach
  // during the flight. Without a player the missile aims from its own position.
  const platform::Vec3 p = player ? player->position() : transform().position();
  Invoke(&Missile::Attack, timeToDrop);
  const platform::Vec3 goal = p + offset;
  platform::Tweens::Move(transform(), goal, timeToDrop).SetEase(platform::Ease::Linear);
  const float yaw = platform::EulerAngles(platform::LookRotation(goal - transform().position())).y;
  platform::Tweens::Rotate(transform(), {kPitch, yaw, 0}, timeToDrop / 3);
}

void Missile::LaunchMissile(const platform::Vec3& toMove, float timeToDrop) {
  // SecondLeg hands Drop the whole time, not the remainder: with 2 the first leg takes 0.4 s and
  // the explosion comes about 2.4 s after launch.
  setedTimeToDrop = timeToDrop;
  // A handle, since the missile may be gone before the leg completes.
  platform::Handle<Missile> self(this);
  platform::Tweens::Move(transform(), toMove, timeToDrop / 5).OnComplete([self] {
    if (self) self->SecondLeg();
  });
  const platform::Vec3 e = transform().eulerAngles();
  platform::Tweens::Rotate(transform(), {-30, e.y, e.z}, timeToDrop * 0.3f);
}

void Missile::Attack() {
  if (!isAlive) return;
  Player* player = Player::instance.get();
  const float distance =
      player ? platform::Distance(transform().position(), player->position()) : std::numeric_limits<float>::infinity();
  // Strictly less: exactly 1.5 is a miss, and so is the infinite distance used when there is no
  // player.
  const bool hit = distance < kReach;
  OnAnyAttack.Raise(*this, distance, hit);
  if (player) {
    // Only the damage depends on the hit; the sound below plays on a miss too.
    if (hit) player->TakeDamage(&transform(), damage);
    player->PlaySound(player->ExplosionStunSound);
  }
  Vibrations::VibrateFailure();
  Die();
}

void Missile::Die() {
  EnemyAI::Die();
  CancelInvoke();
  platform::Tweens::Complete(gameObject());
  platform::Destroy(gameObject());
}

}  // namespace tarnfell
