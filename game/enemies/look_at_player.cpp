/*
 * Looks up the player's object once, at start, and faces it from then on; without one the rotation
 * stays unchanged.
 */
#include "game/enemies/look_at_player.h"

#include "game/player/player.h"

namespace tarnfell {

void LookAtPlayer::Start() {
  if (auto* player = Player::instance.get()) playerTransform = player->gameObject();
}

void LookAtPlayer::FixedUpdate() {
  if (auto* player = playerTransform.get())
    transform().LookAt(player->transform().position(), platform::kUp);
}

}  // namespace tarnfell
