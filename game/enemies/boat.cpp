/*
 * Runs a boat from its start to its sinking, gated by isAlive from the base class and two flags
 * that are only ever set. OnStart picks the target, FixedUpdate steers to it, and the first step
 * that finds the boat arrived starts the repeating Shoot. Die stops both through isAlive, then
 * tweens move the wreck until it is destroyed.
 */
#include "game/enemies/boat.h"

#include "game/enemies/missile.h"
#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/player/player.h"
#include "platform/engine/random.h"
#include "platform/tween/tween.h"

namespace tarnfell {

void Boat::OnStart() {
  // Must run first: it fills enemySpawn, which the next line reads.
  EnemyAI::OnStart();
  EnemySpawn* spawn = enemySpawn.get();
  if (!spawn || spawn->toFollowPoints.empty()) {
    // Nowhere to go: it leaves at once. Nobody shot it, so it counts for nothing.
    Leave();
    platform::Destroy(gameObject());
  } else {
    target = spawn->GetToFollow();
  }
  if (auto* a = agent.get()) a->speed = startSpeed;
  Invoke(&Boat::ResetSpeed, resetSpeedTime);
}

void Boat::ResetSpeed() {
  if (auto* a = agent.get()) a->speed = normalSpeed;
}

void Boat::OnEndGame() {
  endGame_ = true;
  CancelInvoke(&Boat::Shoot);
}

void Boat::FixedUpdate() {
  if (!isAlive) return;
  platform::GameObject* point = target.get();
  if (!point) return;
  const platform::Vec3 goal = point->transform().position();
  const float d = goal.z - transform().position().z;
  if (auto* a = agent.get()) a->SetDestination(goal);
  // d is signed, so a boat past the point has arrived too: with the goal at z 100, a boat at 99.5
  // gives 0.5 and one at 103 gives -3.
  if (d < 1 && !startShoot_ && !endGame_) {
    if (auto* a = agent.get()) a->avoidancePriority = 0;
    startShoot_ = true;
    InvokeRepeating(&Boat::Shoot, timeToShoot, timeToShoot);
  }
  platform::GameObject* pivot = gunnerPivot.get();
  const Player* player = Player::instance.get();
  if (pivot && player) {
    platform::Transform& t = pivot->transform();
    const platform::Vec3 to = player->position() - t.position();
    const platform::Quat look = platform::LookRotation({to.x, 0, to.z});
    // Covers a share of the remaining angle: 4% in a 0.02 s step.
    t.SetRotation(platform::Slerp(t.rotation(), look, 2 * platform::Time::deltaTime()));
  }
}

void Boat::Shoot() {
  // Die does not cancel the repeating call and the wreck stays for kRemoveAfter seconds, so this
  // check silences it.
  if (!isAlive || endGame_) return;
  const platform::Vec3 at = shootSpot ? shootSpot->transform().position() : transform().position();
  Missile::Fire(missileTemplate, at, timeToHitPlayer, *this);
  if (auto* anim = gunnerAnimator.get()) anim->SetTrigger(kShootTrigger);
}

void Boat::Die() {
  // EnemyAI::Die ignores a dead boat by itself, but without this check the steps after it would
  // run again and return the point twice.
  if (!isAlive) return;
  EnemyAI::Die();
  if (EnemySpawn* spawn = enemySpawn.get(); spawn && target) spawn->toFollowPoints.push_back(target);
  Drop();
  platform::Transform& t = transform();
  if (auto* pool = explosionPool.get()) pool->InstantiateExplosion(t.position(), 3);
  platform::Destroy(gameObject(), kRemoveAfter);
  if (auto* a = agent.get()) platform::Destroy(*a);
  // Sinks back and down, rolling over to one side (six times in ten to the left).
  const platform::Vec3 p = t.position();
  platform::Tweens::MoveY(t, p.y - 2, kSinkTime);
  platform::Tweens::MoveZ(t, p.z - 50, kSinkTime);
  const int a = platform::Random::Range(30, 45);
  const float s = platform::Random::Range(0, 10) <= 5 ? -1.0f : 1.0f;
  const platform::Vec3 e = t.eulerAngles();
  platform::Tweens::Rotate(t, {e.x, e.y, s * static_cast<float>(a)}, 0.5f);
}

}  // namespace tarnfell
