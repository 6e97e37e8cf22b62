// Delayed and repeated calls by member: scheduled, cancelled and run in the frame.

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"

#include "platform/engine/timer_queue.h"
#include "platform/log/log.h"

namespace platform {

using detail::kTimeEpsilon;

// Runs member calls after a delay, once or repeatedly, on scaled or unscaled time. ScheduleCall
// takes a slot, lists its index with the owner and pushes a reference with the slot's generation
// on the queue of the chosen clock; RunCalls pops the due references and calls their thunks.
// FreeCall raises the generation, so a reference still queued after a cancel no longer matches and
// is dropped when popped. A rate of zero or less means a single call.
void Engine::ScheduleCall(Component& owner, const MethodKey& key, void* self,
                          detail::CallThunk thunk, float delay, float rate, TimeKind time) {
  if (owner.destroyed_ || owner.destroying_ || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Delayed call not scheduled: '" + owner.gameObject().name() + "' is inactive");
    return;
  }
  uint32_t index;
  if (!s_->freeCallSlots.empty()) {
    index = s_->freeCallSlots.back();
    s_->freeCallSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(s_->callSlots.size());
    s_->callSlots.emplace_back();
  }
  CallSlot& s = s_->callSlots[index];
  s.owner = &owner;
  s.self = self;
  s.thunk = thunk;
  s.key = key;
  s.rate = rate;
  s.time = time;
  s.inUse = true;
  s.ownerPos = static_cast<uint32_t>(owner.calls_.size());
  owner.calls_.push_back(index);
  ++liveCalls_;
  const double now = time == TimeKind::Scaled ? time_ : unscaledTime_;
  auto& queue = time == TimeKind::Scaled ? s_->scaledCalls : s_->unscaledCalls;
  queue.Push(now + std::max(0.0f, delay), CallRef{index, s.generation}, now);
}

// The slot knows its index in the owner's list, so nothing is searched: the last entry moves into
// the gap and its slot's ownerPos follows. With calls_ {4, 7, 9}, freeing 4 leaves {9, 7}, and
// slot 9 gets position 0.
void Engine::FreeCall(uint32_t index) {
  CallSlot& s = s_->callSlots[index];
  if (!s.inUse) return;
  if (Component* owner = s.owner) {
    auto& list = owner->calls_;
    const uint32_t pos = s.ownerPos;
    if (pos < list.size() && list[pos] == index) {
      list[pos] = list.back();
      s_->callSlots[list[pos]].ownerPos = pos;
      list.pop_back();
    }
  }
  s.inUse = false;
  s.owner = nullptr;
  s.self = nullptr;
  s.thunk = nullptr;
  ++s.generation;
  --liveCalls_;
  s_->freeCallSlots.push_back(index);
}

void Engine::CancelCalls(Component& owner, const MethodKey* key) {
  if (owner.calls_.empty()) return;
  // FreeCall reorders owner.calls_, so the loop walks a copy.
  const std::vector<uint32_t> calls = owner.calls_;
  for (uint32_t index : calls)
    if (!key || s_->callSlots[index].key == *key) FreeCall(index);
}

bool Engine::HasCalls(const Component& owner, const MethodKey* key) const {
  for (uint32_t index : owner.calls_)
    if (!key || s_->callSlots[index].key == *key) return true;
  return false;
}

void Engine::RunCalls(detail::TimerQueue<CallRef>& queue, double now, uint64_t cutoff) {
  if (queue.empty()) return;
  queue.Advance(now + kTimeEpsilon);
  detail::TimerQueue<CallRef>::Entry e;
  while (queue.PopDue(now + kTimeEpsilon, e)) {
    if (e.seq >= cutoff) {
      // Kept out of the queue until the loop ends; pushed back here, a due entry would be popped
      // again without end.
      s_->deferredCalls.push_back(e);
      continue;
    }
    const uint32_t index = e.payload.slot;
    if (index >= s_->callSlots.size()) continue;
    CallSlot& s = s_->callSlots[index];
    if (!s.inUse || s.generation != e.payload.generation) continue;  // cancelled
    // Copied out because FreeCall clears the slot, and because the thunk may schedule calls that
    // grow callSlots and leave s dangling.
    Component* owner = s.owner;
    void* self = s.self;
    const detail::CallThunk thunk = s.thunk;
    const MethodKey key = s.key;
    if (s.rate > 0) {
      // The next due time follows the schedule, not the frame that ran it;
      // one that is already due waits for the next frame (seq >= cutoff).
      queue.Push(e.due + s.rate, e.payload, now);
    } else {
      FreeCall(index);
    }
    Guarded(*owner, "Delayed call", [&] { thunk(self, key); });
  }
  for (auto& d : s_->deferredCalls) queue.Push(d.due, d.payload, now);
  s_->deferredCalls.clear();
}

}  // namespace platform
