// Sequences: members placed in time, and the pass that plays them.

#include <algorithm>

#include "platform/log/log.h"
#include "platform/tween/tween_detail.h"
#include "platform/tween/tween_system.h"

namespace platform {

using tween_detail::kEpsilon;
using tween_detail::Try;

// Takes the member's state out of the running array and into its own slot, where EvaluateSequence
// drives it.
void TweenSystem::Insert(const Sequence& seq, float at, const Tween& member, bool advance) {
  Slot* ss = SlotOf(seq);
  Slot* ms = SlotOf(member);
  if (!ss || ss->ended || StateOf(*ss)->kind != TweenKind::Sequence) return;
  if (StateOf(*ss)->flags & kStarted) return Log::Error("Sequence has begun: nothing can be added");
  if (!ms || ms == ss || ms->ended || ms->parent != kNone || ms->dense == kNone) {
    return Log::Error("Tween not added to the sequence: it has ended or is in a sequence");
  }
  State& placed = *StateOf(*ms);
  if (placed.kind == TweenKind::Sequence) return Log::Error("A sequence cannot hold a sequence");
  if (placed.flags & kStarted) return Log::Error("Tween not added to the sequence: it has begun");
  State st = placed;
  // The old entry is flagged, not erased, because a pass may be walking the array. Compact drops
  // it later and keeps the slot, as parent is then set.
  placed.flags |= kRemoved;
  dirty_ = true;
  // StateOf tries dense first, so it must be cleared for the handle to reach the copy in the slot.
  ms->dense = kNone;
  ms->parent = seq.slot_;
  st.flags &= ~kRemoved;
  ms->member = st;
  // An endless member counts as one pass here; 0.5 s with 3 loops takes 1.5 s.
  const float length = st.loops < 0 ? st.duration : st.duration * static_cast<float>(st.loops);
  // With at 2, a delay of 0.5 and a length of 1.5, the member begins at 2.5 and the sequence lasts
  // at least 4.
  const float begin = std::max(at, 0.0f) + ms->delay;
  ss->members.push_back({member.slot_, begin, length});
  State& sst = *StateOf(*ss);
  // Leaves out the member's delay, so a joined tween lines up with the place asked for and adds
  // its own delay.
  if (advance) ss->lastStart = std::max(at, 0.0f);
  sst.duration = std::max(sst.duration, begin + length);
  sst.invDuration = sst.duration > 0 ? 1.0f / sst.duration : 0;
}

void TweenSystem::Join(const Sequence& seq, const Tween& member) {
  if (Slot* ss = SlotOf(seq)) Insert(seq, ss->lastStart, member, false);
}

void TweenSystem::AppendInterval(const Sequence& seq, float seconds) {
  Slot* ss = SlotOf(seq);
  // Written as a negation so that NaN is refused too.
  if (!ss || ss->ended || !(seconds > 0)) return;
  State& st = *StateOf(*ss);
  if (st.kind != TweenKind::Sequence || (st.flags & kStarted)) return;
  st.duration += seconds;
  st.invDuration = 1.0f / st.duration;
}

void TweenSystem::AppendCallback(const Sequence& seq, std::function<void()> fn) {
  Slot* ss = SlotOf(seq);
  if (!ss || ss->ended) return;
  State cb;
  cb.kind = TweenKind::Callback;
  const Tween t = NewTween(cb);
  slots_[t.slot_].onComplete = std::move(fn);
  // The callback has zero length, so its end, where onComplete runs, is also its start. Without
  // advance, a later Join still lines up with the last appended tween.
  Insert(seq, StateOf(*SlotOf(seq))->duration, t, false);
  // A refused callback (the sequence has begun) must not linger.
  if (Slot* s = SlotOf(t); s && s->parent == kNone) Finish(*s, false);
}

void TweenSystem::EvaluateSequence(Slot& seq, double position, int64_t pass, bool forward) {
  // A callback may end the sequence and its slot may be reused; a changed serial shows that.
  const uint64_t serial = seq.serial;
  std::vector<Member>& members = seq.members;  // fixed once the sequence has begun
  // Members not reached yet go back to their start values, latest first.
  for (size_t k = members.size(); k-- > 0;) {
    Slot& slot = slots_[members[k].slot];
    State& st = slot.member;
    if (position + kEpsilon >= members[k].at || st.kind == TweenKind::Callback) continue;
    // When two members move the same value, the reverse order lets the earlier one's start value
    // be written last and stand.
    if ((st.flags & kStarted) && !(st.flags & kRemoved) && Alive(st, slot)) Write(st, slot, 0);
  }
  for (size_t k = 0; k < members.size(); ++k) {
    if (seq.serial != serial || seq.ended) return;  // a callback ended the sequence
    Member& m = members[k];
    if (position + kEpsilon < m.at) continue;
    Slot& slot = slots_[m.slot];
    State& st = slot.member;
    // A member already passed is held at its end: at 2.5 with length 1.5, position 5 gives 1.5. A
    // long frame thus cannot skip its final value.
    const double local = std::clamp(position - m.at, 0.0, static_cast<double>(m.length));
    if (st.kind != TweenKind::Callback && !(st.flags & kRemoved)) {
      // Beginning only when reached lets the start value include what earlier members wrote. A
      // failure drops the member for good.
      if (!(st.flags & kStarted) && !Begin(st, slot)) st.flags |= kRemoved;
      if ((st.flags & kRemoved) || !Alive(st, slot)) continue;  // its target is gone
      Evaluate(st, slot, local);
      if ((st.flags & kHasUpdate) && position <= m.at + m.length + kEpsilon) {
        // Moved out while it runs, so that it can set a new callback without destroying itself; it
        // goes back only if none was set.
        auto fn = std::move(slot.onUpdate);
        Try("update callback", fn);
        if (!slot.onUpdate) slot.onUpdate = std::move(fn);
      }
    }
    // Reported once in a pass and only when playing forward; firedPass starts at -1, so pass 0
    // counts as new.
    if (forward && position + kEpsilon >= m.at + m.length && m.firedPass != pass) {
      m.firedPass = pass;
      if (slot.onComplete) {
        auto fn = slot.onComplete;  // may run again in a later pass
        Try("completion callback", fn);
      }
    }
  }
}

}  // namespace platform
