#pragma once
// A group over a UI subtree: its alpha multiplies everything below it, and
// it can make the subtree non-interactable or invisible to pointer hits.
// Groups nest: the effective values multiply (alpha) and AND together
// (interactable, blocksRaycasts) up to the canvas, or up to a group that
// ignores its parents.

#include "platform/engine/component.h"

namespace platform {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// The combined effect of every enabled group from `object` up to its canvas.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject& object);

}  // namespace platform
