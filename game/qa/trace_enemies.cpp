// The enemies' events: the missiles they fire and how each explosion went.

#include "game/enemies/missile.h"
#include "game/qa/trace.h"

namespace tarnfell::qa {

TARNFELL_TRACE_SOURCE(Enemies) {
  log.Listen(Missile::OnAnyFired, [&log](Missile& missile, EnemyAI& by) {
    const int by_id = log.IdOf(by.gameObject());
    log.Emit("missile_fired").Field("id", log.Born(missile.gameObject(), "Missile")).Field("by", by_id);
  });
  log.Listen(Missile::OnAnyAttack, [&log](Missile& missile, float distance, bool hit) {
    log.Emit("missile_attack")
        .Field("id", log.IdOf(missile.gameObject()))
        .Field("distance", distance)
        .Field("hit", hit);
  });
}

}  // namespace tarnfell::qa
