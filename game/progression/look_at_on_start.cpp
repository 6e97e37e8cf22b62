/*
 * Aims once at the first tagged object found; with none, the rotation stays.
 */
#include "game/progression/look_at_on_start.h"

namespace tarnfell {

void LookAtiOnStart::Start() {
  const auto found = engine().FindGameObjectsWithTag(kPlayerTag);
  if (!found.empty()) transform().LookAt(found.front()->transform().position(), platform::kUp);
}

}  // namespace tarnfell
