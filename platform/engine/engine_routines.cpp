// Routines: slots, suspension and waking, and the timed waits run in the frame.

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"

#include <exception>

#include "platform/engine/timer_queue.h"
#include "platform/log/log.h"

namespace platform {

using detail::kTimeEpsilon;

Engine::RoutineSlot* Engine::SlotOf(RoutineHandle h) {
  if (h.slot >= s_->routineSlots.size()) return nullptr;
  RoutineSlot& s = s_->routineSlots[h.slot];
  if (!s.inUse || s.generation != h.generation || s.stopRequested) return nullptr;
  return &s;
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine) return {};
  if (owner.destroyed_ || owner.destroying_ || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Routine not started: '" + owner.gameObject().name() + "' is inactive");
    return {};
  }
  uint32_t index;
  if (!s_->freeRoutineSlots.empty()) {
    index = s_->freeRoutineSlots.back();
    s_->freeRoutineSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(s_->routineSlots.size());
    s_->routineSlots.emplace_back();
  }
  RoutineSlot& s = s_->routineSlots[index];
  s.root = routine.Release();
  s.owner = &owner;
  s.inUse = true;
  s.running = false;
  s.stopRequested = false;
  s.finished = false;
  s.waiting = s.root;
  s.ownerPos = static_cast<uint32_t>(owner.routines_.size());
  const RoutineHandle h{index, s.generation};
  s.root.promise().engine = this;
  s.root.promise().root = h;
  owner.routines_.push_back(index);
  ++liveRoutines_;
  ResumeSlot(h);
  return h;
}

void Engine::Suspend(RoutineHandle h, std::coroutine_handle<> leaf) {
  if (auto* s = SlotOf(h)) s->waiting = leaf;
}

void Engine::ResumeSlot(RoutineHandle h) {
  RoutineSlot* s = SlotOf(h);
  if (!s || !s->waiting || s->running) return;
  auto leaf = std::exchange(s->waiting, {});
  s->running = true;
  leaf.resume();
  RoutineSlot& after = s_->routineSlots[h.slot];  // slots may have grown meanwhile
  after.running = false;
  if (after.finished || after.stopRequested) FreeSlot(h.slot);
}

void Engine::FreeSlot(uint32_t index) {
  RoutineSlot& s = s_->routineSlots[index];
  if (!s.inUse) return;
  if (s.running) {
    s.stopRequested = true;  // freed once the routine suspends
    return;
  }
  auto root = std::exchange(s.root, {});
  Component* owner = s.owner;
  const uint32_t pos = s.ownerPos;
  s.inUse = false;
  s.stopRequested = false;
  s.waiting = {};
  s.owner = nullptr;
  ++s.generation;
  --liveRoutines_;
  s_->freeRoutineSlots.push_back(index);
  if (owner) {
    // Swap-remove from the owner's list, keeping the moved slot's position.
    auto& list = owner->routines_;
    if (pos < list.size() && list[pos] == index) {
      list[pos] = list.back();
      s_->routineSlots[list[pos]].ownerPos = pos;
      list.pop_back();
    }
  }
  // Destroys nested routines too; their destructors may call back into the
  // engine, but this slot is already free.
  if (root) root.destroy();
}

void Engine::StopRoutine(RoutineHandle h) {
  if (SlotOf(h)) FreeSlot(h.slot);
}

void Engine::StopRoutinesOf(Component& c) {
  if (c.routines_.empty()) return;
  const std::vector<uint32_t> slots = c.routines_;
  for (uint32_t index : slots) FreeSlot(index);
}

void Engine::Wake(WakeKey key) {
  RoutineSlot* s = SlotOf(key.routine);
  if (!s || s->parkId != key.parkId || !s->waiting) return;
  ++s->parkId;  // one wake per park
  s_->woken.push_back(key.routine);
}

void Engine::RunList(std::vector<RoutineHandle>& list) {
  // Routines that wait again go back on `list` for a later turn. Not
  // re-entrant: s_->batch is shared, and routine steps never nest.
  s_->batch.clear();
  s_->batch.swap(list);
  for (size_t i = 0; i < s_->batch.size(); ++i) ResumeSlot(s_->batch[i]);
  s_->batch.clear();
}

void Engine::PushScaledWait(RoutineHandle h, float seconds) {
  s_->scaledWaits.Push(time_ + static_cast<double>(seconds), h, time_);
}

void Engine::PushUnscaledWait(RoutineHandle h, float seconds) {
  s_->unscaledWaits.Push(unscaledTime_ + static_cast<double>(seconds), h, unscaledTime_);
}

void Engine::RunTimedWaits(detail::TimerQueue<RoutineHandle>& queue, double now,
                           uint64_t cutoff) {
  // Waits begun during this routine step (seq >= cutoff) wait for a later one.
  if (queue.empty()) return;
  queue.Advance(now + kTimeEpsilon);
  detail::TimerQueue<RoutineHandle>::Entry e;
  while (queue.PopDue(now + kTimeEpsilon, e)) {
    if (e.seq >= cutoff) {
      s_->deferredWaits.push_back(e);
      continue;
    }
    ResumeSlot(e.payload);
  }
  for (auto& d : s_->deferredWaits) queue.Push(d.due, d.payload, now);
  s_->deferredWaits.clear();
}

void Engine::RunRoutines() {
  const uint64_t scaledCut = s_->scaledWaits.nextSeq(), unscaledCut = s_->unscaledWaits.nextSeq();
  if (!s_->nextFrameDue.empty()) {
    // Swap out first: a resumed routine that waits a frame again goes to s_->nextFrame.
    std::vector<RoutineHandle> due;
    due.swap(s_->nextFrameDue);
    for (const RoutineHandle& h : due) ResumeSlot(h);
    due.clear();
    if (s_->nextFrameDue.empty()) s_->nextFrameDue.swap(due);  // keep the capacity
  }

  RunTimedWaits(s_->scaledWaits, time_, scaledCut);
  RunTimedWaits(s_->unscaledWaits, unscaledTime_, unscaledCut);

  if (!s_->conditions.empty()) {
    s_->conditionBatch.clear();
    s_->conditionBatch.swap(s_->conditions);
    std::vector<Condition> batch;
    batch.swap(s_->conditionBatch);
    for (auto& c : batch) {
      if (!SlotOf(c.routine)) continue;
      bool ready = false;
      try {
        ready = c.condition();
      } catch (const std::exception& ex) {
        Log::Error(std::string("Routine wait condition failed: ") + ex.what());
        StopRoutine(c.routine);
        continue;
      } catch (...) {
        Log::Error("Routine wait condition failed: unknown error");
        StopRoutine(c.routine);
        continue;
      }
      if (ready) {
        ResumeSlot(c.routine);
      } else {
        s_->conditions.push_back(std::move(c));
      }
    }
    batch.clear();
    s_->conditionBatch.swap(batch);  // keep the capacity
  }
  if (!s_->woken.empty()) RunList(s_->woken);
}

}  // namespace platform
