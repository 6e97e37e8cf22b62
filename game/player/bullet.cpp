/*
 * Moves its object to a given point with a short tween.
 */
#include "game/player/bullet.h"

#include "platform/tween/tween.h"

namespace tarnfell {

void Bullet::Initizlize(const platform::Vec3& point) { platform::Tweens::Move(transform(), point, 0.1f); }

}  // namespace tarnfell
