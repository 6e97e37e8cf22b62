#include "game/progression/look_at_on_start.h"

#include "game/player/player.h"

namespace tarnfell {

void LookAtiOnStart::Start() {
  if (const Player* p = Player::instance.get()) transform().LookAt(p->position(), platform::kUp);
}

}  // namespace tarnfell
