// Destruction: delayed and immediate, the hooks it runs, and the graveyard flushed between hooks.

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"

#include <algorithm>

#include "platform/engine/timer_queue.h"

namespace platform {

using detail::kTimeEpsilon;

// Destroys objects and components in steps: mark the whole subtree, disable it, run OnDestroy, and
// free the memory later in FlushGraveyard, so raw pointers stay usable while hooks run. A delayed
// Destroy waits in a queue on scaled time until QueueDueDestroys moves it to pendingDestroys. An
// undelayed one goes there directly and is applied at once outside a frame, while DestroyImmediate
// skips the queues. The destroying_ and destroyed_ flags make repeated requests harmless at each
// step.
void Engine::Destroy(GameObject& object, float delay) {
  if (object.destroyed_ || object.destroying_) return;
  if (delay > 0) {
    s_->delayedDestroys.Push(time_ + delay, PendingDestroy{Handle<GameObject>(object), {}}, time_);
    return;
  }
  object.destroyRequested_ = true;
  s_->pendingDestroys.push_back({Handle<GameObject>(object), {}});
  if (!inFrame_) ApplyPendingDestroys();
}

void Engine::Destroy(Component& component, float delay) {
  if (component.destroyed_ || component.destroying_) return;
  if (delay > 0) {
    s_->delayedDestroys.Push(time_ + delay, PendingDestroy{{}, Handle<Component>(component)}, time_);
    return;
  }
  s_->pendingDestroys.push_back({{}, Handle<Component>(component)});
  if (!inFrame_) ApplyPendingDestroys();
}

void Engine::DestroyImmediate(GameObject& object) { ApplyDestroy(object); }
void Engine::DestroyImmediate(Component& component) { ApplyDestroy(component); }

void Engine::ApplyPendingDestroys() {
  // Destroying may queue more (OnDestroy destroying others): drain fully.
  while (!s_->pendingDestroys.empty()) {
    auto batch = std::move(s_->pendingDestroys);
    // The list must be empty before the hooks run, since they push new requests to it while batch
    // is being walked.
    s_->pendingDestroys.clear();
    for (auto& d : batch) {
      // A request fills one of the two handles; the other stays empty and is skipped.
      if (GameObject* o = d.object.get()) ApplyDestroy(*o);
      if (Component* c = d.component.get()) ApplyDestroy(*c);
    }
  }
}

// Only moves due requests over; the hooks run when ApplyPendingDestroys drains the list.
void Engine::QueueDueDestroys() {
  s_->delayedDestroys.Advance(time_);
  detail::TimerQueue<PendingDestroy>::Entry d;
  while (s_->delayedDestroys.PopDue(time_ + kTimeEpsilon, d)) {
    if (d.payload.object) d.payload.object->destroyRequested_ = true;
    s_->pendingDestroys.push_back(d.payload);
  }
}

// Flags the full subtree before any hook runs. A hook that destroys another member of it then
// returns early, and new calls or routines on the marked components are refused.
void Engine::MarkDestroying(GameObject& object) {
  object.destroying_ = true;
  object.destroyRequested_ = true;
  for (auto& c : object.components_) c->destroying_ = true;
  for (Transform* child : object.transform_.children()) MarkDestroying(child->gameObject());
}

void Engine::DisableForDestroy(GameObject& object) {
  // Index loops: a hook may add components or children meanwhile.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroying_ = true;
    SetLive(c, false);
    StopRoutinesOf(c);
    CancelCalls(c, nullptr);
  }
  // A copy, because hooks run in the recursion may change the real child list.
  const std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) {
    // Marks again, since a hook may have attached this child after the first marking.
    MarkDestroying(child->gameObject());
    DisableForDestroy(child->gameObject());
  }
}

void Engine::FinishDestroy(Component& c) {
  if (c.destroyed_) return;
  c.destroying_ = true;
  // A hook may have started something since the disable pass.
  StopRoutinesOf(c);
  CancelCalls(c, nullptr);
  // A component that never awoke gets no OnDestroy.
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  StopRoutinesOf(c);
  CancelCalls(c, nullptr);
  c.destroyed_ = true;
  // The flag keeps an owner in lostComponents once: losing three components before a flush still
  // adds one entry.
  if (!c.owner_->deadComponents_) {
    c.owner_->deadComponents_ = true;
    s_->lostComponents.push_back(c.owner_);
  }
  c.live_ = c.runnable_ = false;
  RemoveHooks(c);
  c.MarkDead();
  s_->listsDirty = true;
}

void Engine::FinishDestroy(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  object.activeInHierarchy_ = false;
  // Keeps the lowest dead id, where FlushGraveyard starts its scan: after ids 7 and 4 die it is 4.
  s_->firstDeadId = std::min(s_->firstDeadId, object.instanceId());
  for (size_t i = 0; i < object.components_.size(); ++i) FinishDestroy(*object.components_[i]);
  const std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) {
    MarkDestroying(child->gameObject());
    FinishDestroy(child->gameObject());
  }
  object.MarkDead();
  s_->listsDirty = true;
}

void Engine::ApplyDestroy(GameObject& object) {
  if (object.destroyed_ || object.destroying_) return;
  MarkDestroying(object);
  DisableForDestroy(object);
  FinishDestroy(object);
  // Detached last, so the hooks still see the parent, and a surviving parent keeps no pointer to
  // an object about to be freed. Children stay attached to their dead parent.
  object.transform_.DetachFromParent();
}

void Engine::ApplyDestroy(Component& c) {
  if (c.destroyed_ || c.destroying_) return;
  c.destroying_ = true;
  SetLive(c, false);
  StopRoutinesOf(c);
  CancelCalls(c, nullptr);
  FinishDestroy(c);
}

void Engine::FlushGraveyard() {
  if (!s_->listsDirty) return;
  s_->listsDirty = false;
  // pendingStart holds raw pointers, so dead components must leave it before their memory goes.
  std::erase_if(s_->pendingStart, [](Component* c) { return c->destroyed_; });
  CompactHooks();
  // Objects and components are freed together: destroyed children of a
  // destroyed parent still point at each other until then.
  std::vector<std::unique_ptr<Component>> deadComponents;
  for (GameObject* o : s_->lostComponents) {
    if (o->destroyed_) continue;  // goes whole, below
    // Cleared because this owner lives on and must be listed again when it next loses a component.
    o->deadComponents_ = false;
    auto& comps = o->components_;
    for (auto& c : comps)
      if (c->destroyed_) deadComponents.push_back(std::move(c));
    // The moved-out entries are null now; erasing them keeps the order of the rest.
    std::erase(comps, nullptr);
  }
  s_->lostComponents.clear();
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  if (s_->firstDeadId != UINT64_MAX) {
    // The binary search relies on objects_ being sorted by id. With ids 1 to 6 and 3 and 5 dead,
    // the scan starts at 3, moves 4 and 6 forward and leaves 1, 2, 4, 6.
    auto out = std::lower_bound(objects_.begin(), objects_.end(), s_->firstDeadId,
                                [](const auto& o, uint64_t id) { return o->instanceId() < id; });
    for (auto it = out; it != objects_.end(); ++it) {
      if ((*it)->destroyed_) {
        deadObjects.push_back(std::move(*it));
      } else {
        if (out != it) *out = std::move(*it);
        ++out;
      }
    }
    objects_.erase(out, objects_.end());
    s_->firstDeadId = UINT64_MAX;
  }
  // Freed only now, when the lists no longer hold the dead entries.
  deadComponents.clear();
  deadObjects.clear();
}

}  // namespace platform
