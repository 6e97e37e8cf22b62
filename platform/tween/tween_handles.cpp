// The settings and operations of one tween through its handle.

#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/tween/tween_detail.h"
#include "platform/tween/tween_system.h"

namespace platform {

using tween_detail::ValueSize;

// True from creation on, so also while a delay still runs. A member is inactive once its sequence
// has ended, whatever its own flag says.
bool TweenSystem::Active(const Tween& t) const {
  const Slot* s = SlotOf(t);
  if (!s || s->ended) return false;
  return s->parent == kNone || !slots_[s->parent].ended;
}

namespace {
// Insert works out a member's place and length from its delay, duration and loops and stores them,
// so a later change to these would no longer fit the sequence.
const char kMemberNote[] = "Tween setting ignored: the tween is in a sequence";
}

void TweenSystem::SetEase(const Tween& t, Ease ease) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  StateOf(*s)->ease = ease;
}

void TweenSystem::SetLoops(const Tween& t, int loops, LoopType type) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  // Negative counts become -1, for ever, and 0 becomes one pass: -5 gives -1, 0 gives 1, 3 gives
  // 3.
  st.loops = loops < 0 ? -1 : std::max(loops, 1);
  if (type == LoopType::PingPong)
    st.flags |= kPingPong;
  else
    st.flags &= ~kPingPong;
}

void TweenSystem::SetDelay(const Tween& t, float seconds) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  if (st.flags & kStarted) return Log::Warning("Tween delay ignored: the tween has begun");
  // The comparison is false for NaN too, so NaN ends as no delay.
  const float d = seconds > 0 ? seconds : 0;
  // Replaces the earlier delay instead of adding to it: 2 s and then 0.5 s moves start by -1.5,
  // which leaves it 0.5 s after creation.
  st.start += static_cast<double>(d) - s->delay;
  s->delay = d;
}

void TweenSystem::SetTimeKind(const Tween& t, TimeKind time) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  const bool unscaled = time == TimeKind::Unscaled;
  // Asking for the clock already in use changes nothing, so it gives no warning even after the
  // tween has begun.
  if (unscaled == static_cast<bool>(st.flags & kUnscaled)) return;
  if (st.flags & kStarted) return Log::Warning("Tween clock ignored: the tween has begun");
  // Same distance from now on the other clock.
  st.start = st.start - Now(!unscaled) + Now(unscaled);
  if (unscaled)
    st.flags |= kUnscaled;
  else
    st.flags &= ~kUnscaled;
}

void TweenSystem::SetTarget(const Tween& t, const void* target) {
  // Changes what KillTarget and CountTarget match, not the object written to. Members accept it as
  // well, since Matches looks at their keys.
  if (Slot* s = SlotOf(t)) s->key = target;
}

void TweenSystem::SetLink(const Tween& t, std::shared_ptr<const LifeToken> link) {
  Slot* s = SlotOf(t);
  if (!s || s->ended || !link) return;
  s->link = std::move(link);
  StateOf(*s)->flags |= kLinked;
}

void TweenSystem::SetFrom(const Tween& t, const float* value, int count) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  if (count != ValueSize(st.kind)) {
    Log::Error("Tween From ignored: the value has " + std::to_string(count) +
               " parts, the tween moves " + std::to_string(ValueSize(st.kind)));
    return;
  }
  for (int i = 0; i < count; ++i) st.from[i] = value[i];
  st.flags |= kHasFrom;
  // Shows the start value at once, so a delayed tween does not leave the old value on its target
  // until it begins.
  if (Alive(st, *s)) Write(st, *s, 0);
}

void TweenSystem::SetOnComplete(const Tween& t, std::function<void()> fn) {
  if (Slot* s = SlotOf(t); s && !s->ended) s->onComplete = std::move(fn);
}

void TweenSystem::SetOnUpdate(const Tween& t, std::function<void()> fn) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  // Must be read before the move, which leaves fn in an unspecified state.
  const bool has = static_cast<bool>(fn);
  s->onUpdate = std::move(fn);
  State& st = *StateOf(*s);
  if (has)
    st.flags |= kHasUpdate;
  else
    st.flags &= ~kHasUpdate;
}

void TweenSystem::Complete(const Tween& t) {
  if (Slot* s = SlotOf(t)) CompleteSlot(*s);
}

void TweenSystem::Kill(const Tween& t) {
  Slot* s = SlotOf(t);
  if (!s) return;
  // A member cannot end alone: killing it ends its whole sequence. No completion callback is asked
  // for.
  Finish(s->parent != kNone ? slots_[s->parent] : *s, false);
}

float TweenSystem::Elapsed(const Tween& t) const {
  const Slot* s = SlotOf(t);
  if (!s) return 0;
  const State* st = StateOf(*s);
  if (!st || !(st->flags & kStarted)) return 0;
  double e = Now(st->flags & kUnscaled) - st->start;
  if (s->parent != kNone) {
    // A member's time is the sequence's, less where the member starts in it.
    const Slot& seqSlot = slots_[s->parent];
    const State& seq = *StateOf(seqSlot);
    e = Now(seq.flags & kUnscaled) - seq.start;
    // m.at already includes the member's delay. At 5 s in the sequence, a member at 3 s gets 2 s,
    // which the cap below cuts to 1 s if it has a single 1 s pass.
    for (const Member& m : seqSlot.members)
      if (m.slot == t.slot_) e -= m.at;
  }
  if (st->loops >= 0) e = std::min(e, static_cast<double>(st->duration) * st->loops);
  return static_cast<float>(std::max(e, 0.0));
}

// The length of one pass, without delay or loops. For a sequence it is the length built so far,
// which Append uses as the next start.
float TweenSystem::Duration(const Tween& t) const {
  const Slot* s = SlotOf(t);
  const State* st = s ? StateOf(*s) : nullptr;
  return st ? st->duration : 0;
}

}  // namespace platform
