/*
 * Flies an enemy along an air path handed out by its spawn and fires missiles while the path's
 * follower is inside the shooting window. OnStart links path and follower; until both are set,
 * FixedUpdate does nothing. An enemy without a spawn dies at once.
 */
#include "game/enemies/air_enemy.h"

#include "game/enemies/missile.h"
#include "game/enemies/possible_air_path.h"
#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"

namespace tarnfell {

void AirEnemy::OnStart() {
  EnemyAI::OnStart();
  EnemySpawn* spawn = enemySpawn.get();
  if (!spawn) {
    Die();
    return;
  }
  spawn->AssignAirPath(*this);
  if (!isAlive) return;
  for (const auto& path : spawn->airPaths)
    if (path && path->assignedEnemy() == this) {
      airPath = path;
      splineController = path->follower();
    }
}

void AirEnemy::FixedUpdate() {
  if (!isAlive || endGame_) return;
  const PossibleAirPath* path = airPath.get();
  const platform::SplineFollower* follower = splineController.get();
  if (!path || !follower) return;
  const float p = follower->position();
  // Both bounds are exclusive. Time counts only inside the window and is kept on leaving it: with
  // timeToShoot 2, a pass of 1.5 s leaves 0.5 s for the next.
  if (path->minPositionToShoot < p && p < path->maxPositionToShoot) {
    curTimeToShoot += platform::Time::deltaTime();
    if (curTimeToShoot >= timeToShoot) {
      curTimeToShoot = 0;
      Shoot();
    }
  }
}

void AirEnemy::Shoot() {
  if (!isAlive) return;
  const platform::Vec3 at = shootSpot ? shootSpot->transform().position() : transform().position();
  Missile::Fire(missileTemplate, at, timeToHitPlayer, *this);
}

void AirEnemy::Die() {
  if (!isAlive) return;
  Drop();
  EnemyAI::Die();
  if (auto* pool = explosionPool.get()) pool->InstantiateExplosion(transform().position(), 3);
  if (auto* fx = particles.get()) fx->Stop();
  platform::Destroy(gameObject());
  if (auto* a = agent.get()) platform::Destroy(*a);
}

}  // namespace tarnfell
