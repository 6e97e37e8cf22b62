/*
 * Writes a debug line when a collider with the missile tag enters the trigger.
 */
#include "game/enemies/missile_jeep.h"

#include "platform/log/log.h"
#include "platform/physics/collider.h"

namespace tarnfell {

void MissileJeep::OnTriggerEnter(platform::Collider& other) {
  if (other.CompareTag(kMissileTag)) platform::Log::Debug("Missile");
}

}  // namespace tarnfell
