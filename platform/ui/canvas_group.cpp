/*
 * Folds the canvas groups from an object upwards into one state, starting from fully opaque,
 * interactable and hit-blocking.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {

GroupState EffectiveGroupState(const GameObject& object) {
  GroupState s;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    bool stop = false;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Tested only after all groups on this object are folded in, so groups on the canvas's own
    // object count, and so do those beside a group that ignores its parents.
    if (stop || o.GetComponent<Canvas>()) break;
  }
  return s;
}

}  // namespace platform
