/*
 * Small independent components that aim an object, pin its height or push a wreck piece, frame by
 * frame.
 */
#include "game/enemies/enemy_helpers.h"

#include "game/player/player.h"

namespace tarnfell {

void BoatAim::Update() {
  if (const Player* player = Player::instance.get()) transform().LookAt(player->position(), platform::kUp);
}

// Running late lets it override a height set during this frame's updates.
void SetYPos::LateUpdate() {
  platform::Vec3 p = transform().position();
  p.y = yPos;
  transform().SetPosition(p);
}

void BrokenAirParts::Start() { platform::Destroy(gameObject(), kLifetime); }

void BrokenAirParts::Update() {
  if (auto* body = rig.get()) body->AddForce(speed * platform::Time::deltaTime());
}

}  // namespace tarnfell
