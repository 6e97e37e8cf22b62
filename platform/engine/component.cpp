/*
 * Passes a component's requests to the engine of its scene object, which keeps the hook lists,
 * routine slots and call queues. The component holds only flags such as enabled_ and hooksAsleep_,
 * and the engine reads them to decide whether a hook is called. The forwards go through owner_,
 * which Engine::Attach sets after construction, so a constructor is too early for them.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace platform {

Component::~Component() = default;

void Component::Update() { owner_->engine().DropHook(*this, kUpdateHook); }
void Component::FixedUpdate() { owner_->engine().DropHook(*this, kFixedHook); }

void Component::SleepUpdate() {
  if (owner_ && !(hooksAsleep_ & (1u << kUpdateHook))) owner_->engine().SetHookAsleep(*this, kUpdateHook, true);
}

void Component::WakeUpdate() {
  if (owner_ && (hooksAsleep_ & (1u << kUpdateHook))) owner_->engine().SetHookAsleep(*this, kUpdateHook, false);
}
void Component::LateUpdate() { owner_->engine().DropHook(*this, kLateHook); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroyed_ || !owner_->activeInHierarchy()) return;
  // Enabling before Awake only records the flag: Engine::Attach reads it once Awake has returned,
  // so OnEnable cannot come first. Disabling is not held back here, so OnDisable still reaches a
  // live component.
  if (enabled && (destroying_ || !awoken_)) return;
  owner_->engine().SetLive(*this, enabled);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return owner_->engine().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) {
  if (!handle) return;
  auto* slot = owner_->engine().SlotOf(handle);
  // A handle to another component's routine is ignored.
  if (slot && slot->owner == this) owner_->engine().StopRoutine(handle);
}
void Component::StopAllCoroutines() { owner_->engine().StopRoutinesOf(*this); }

void Component::ScheduleCall(const MethodKey& key, void* self, detail::CallThunk thunk, float delay,
                             float rate, TimeKind time) {
  if (!self) {
    // The member belongs to a class this component is not.
    Log::Error("Delayed call not scheduled on '" + owner_->name() +
               "': the member is not one of this component's");
    return;
  }
  owner_->engine().ScheduleCall(*this, key, self, thunk, delay, rate, time);
}
void Component::CancelCalls(const MethodKey* key) { owner_->engine().CancelCalls(*this, key); }
bool Component::HasCalls(const MethodKey* key) const {
  return owner_->engine().HasCalls(*this, key);
}

}  // namespace platform
