/*
 * Ties coroutine suspension to the engine's frame loop. Each wait hands the suspended handle to
 * Suspend, then files the root routine's handle in the list or timer that matches the wait. Nested
 * routines carry the root of the routine awaiting them, so a wait at any depth is booked under the
 * one started routine.
 */
#include "platform/engine/routine.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"
#include "platform/log/log.h"

namespace platform {

// Rethrows the stored exception to read its text; anything not derived from std::exception is
// logged as "unknown error", and a missing slot or owner as "?".
void RoutineFailed(Routine::promise_type& p) {
  std::string what = "unknown error";
  try {
    std::rethrow_exception(p.error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Engine* engine = p.engine;
  std::string owner = "?";
  if (engine)
    if (auto* slot = engine->SlotOf(p.root); slot && slot->owner)
      owner = slot->owner->gameObject().name();
  Log::Error("Routine on '" + owner + "' failed: " + what);
}

void Routine::promise_type::unhandled_exception() noexcept { error = std::current_exception(); }

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // A nested routine hands control back to its parent, which rethrows errors.
  if (p.continuation) return p.continuation;
  if (p.error) RoutineFailed(p);
  // Reached only by a routine without a parent, so a nested one ending never marks the slot
  // finished.
  if (p.engine)
    if (auto* slot = p.engine->SlotOf(p.root)) slot->finished = true;
  // Nothing is left to resume, so control returns to whoever resumed the routine.
  return std::noop_coroutine();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  Engine& e = *h.promise().engine;
  const RoutineHandle r = h.promise().root;
  e.Suspend(r, h);
  // No timer is queued if the slot is gone after Suspend.
  if (e.SlotOf(r)) e.PushScaledWait(r, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  Engine& e = *h.promise().engine;
  const RoutineHandle r = h.promise().root;
  e.Suspend(r, h);
  if (e.SlotOf(r)) e.PushUnscaledWait(r, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  Engine& e = *h.promise().engine;
  e.Suspend(h.promise().root, h);
  e.s_->nextFrame.push_back(h.promise().root);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  Engine& e = *h.promise().engine;
  e.Suspend(h.promise().root, h);
  e.s_->endOfFrame.push_back(h.promise().root);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  Engine& e = *h.promise().engine;
  e.Suspend(h.promise().root, h);
  e.s_->afterPhysics.push_back(h.promise().root);
}

// Reached only when await_ready found the condition false; the list gets its own copy to poll.
void WaitUntil::await_suspend(Routine::Handle h) const {
  Engine& e = *h.promise().engine;
  e.Suspend(h.promise().root, h);
  e.s_->conditions.push_back({h.promise().root, condition});
}

void Park::await_suspend(Routine::Handle h) const {
  Engine& e = *h.promise().engine;
  const RoutineHandle r = h.promise().root;
  e.Suspend(r, h);
  auto* slot = e.SlotOf(r);
  if (!slot) return;
  // Each park takes a new id: if parkId was 4, this key carries 5 and a key kept from the previous
  // park no longer matches.
  const WakeKey key{r, ++slot->parkId};
  if (onPark) onPark(key);
}

}  // namespace platform
