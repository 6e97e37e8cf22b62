/*
 * Runs a pick-up from spawn to taking. OnStart resets its state and announces it, Update spins it,
 * and Die applies the subclass's Active before raising OnTaken and destroying the object.
 */
#include "game/player/power_up.h"

#include <algorithm>

#include "game/player/player.h"
#include "platform/tween/tween.h"

namespace tarnfell {

void PowerUp::OnStart() {
  health = 1;
  maxHealth = 1;
  isAlive = true;
  player = Player::instance;
  transform().SetLocalScale({0, 0, 0});
  // The callback holds a handle and tests it, because the object may be destroyed before the
  // growth completes.
  platform::Tweens::Scale(transform(), finalScale, timeToScale)
      .SetEase(ease)
      .OnComplete([self = platform::Handle<PowerUp>(this)] {
        if (self) self->ActiveCollider();
      });
  OnSpawned.Raise(*this);
}

void PowerUp::ActiveCollider() {
  if (auto* c = coll.get()) c->SetEnabled(true);
}

void PowerUp::Update() {
  transform().Rotate({0, rotateSpeed * platform::Time::deltaTime(), 0}, platform::Space::Self);
}

void PowerUp::Die() {
  if (!isAlive) return;
  health = 0;
  // Cleared before the effect runs, so another Die call returns at the guard and the effect
  // applies once.
  isAlive = false;
  Active();
  OnTaken.Raise(*this);
  platform::Destroy(gameObject());
}

void FireRatePowerUp::Active() {
  if (auto* p = player.get()) p->StartFireRatePowerUp();
}

void LifePowerUp::Active() {
  Player* p = player.get();
  if (!p) return;
  const int before = p->life;
  // With life 90, toHeal 20 and maxLife 100, the sum 110 is clamped to 100, and the event carries
  // 90 and 100.
  p->life = static_cast<int>(std::clamp(static_cast<float>(p->life + toHeal), 0.0f, p->maxLife));
  Player::OnLifeChange.Raise({Player::LifeChange::Cause::PowerUp, 0, before, p->life});
}

}  // namespace tarnfell
