// The per-frame pass: start values taken, values written by their curves,
// ends reached, completed or cut short.

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"
#include "platform/tween/tween_detail.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {

using tween_detail::kEpsilon;
using tween_detail::PassFraction;
using tween_detail::Store;
using tween_detail::Try;

// Must hold before anything goes through s.target, a raw pointer that does not keep its object
// alive. A tween without a life token passes the first test; a material is watched through its
// weak pointer instead.
bool TweenSystem::Alive(const State& s, const Slot& slot) const {
  if (s.life && !s.life->alive) return false;
  if ((s.flags & kLinked) && !slot.link->alive) return false;
  if (s.kind == TweenKind::MaterialColor) return !slot.material.expired();
  return true;
}

// Takes the start values at the moment of the first move and marks the tween started. False means
// that the target is gone or the getter threw; the callers then end the tween without its
// completion callback.
bool TweenSystem::Begin(State& s, Slot& slot) {
  if (!Alive(s, slot)) return false;
  if (!(s.flags & kHasFrom)) {
    Transform* t = static_cast<Transform*>(s.target);
    switch (s.kind) {
      case TweenKind::Position: Store(s.from, t->position()); break;
      case TweenKind::PositionX: s.from[0] = t->position().x; break;
      case TweenKind::PositionY: s.from[0] = t->position().y; break;
      case TweenKind::PositionZ: s.from[0] = t->position().z; break;
      case TweenKind::LocalPosition: Store(s.from, t->localPosition()); break;
      case TweenKind::LocalX: s.from[0] = t->localPosition().x; break;
      case TweenKind::LocalY: s.from[0] = t->localPosition().y; break;
      case TweenKind::LocalZ: s.from[0] = t->localPosition().z; break;
      case TweenKind::Rotation: Store(s.from, t->eulerAngles()); break;
      case TweenKind::LocalRotation: Store(s.from, t->localEulerAngles()); break;
      case TweenKind::Scale: Store(s.from, t->localScale()); break;
      case TweenKind::GraphicColor: Store(s.from, static_cast<Graphic*>(s.target)->color); break;
      case TweenKind::GraphicAlpha: s.from[0] = static_cast<Graphic*>(s.target)->color.a; break;
      case TweenKind::MaterialColor: Store(s.from, static_cast<Material*>(s.target)->color); break;
      case TweenKind::GroupAlpha: s.from[0] = static_cast<CanvasGroup*>(s.target)->alpha; break;
      case TweenKind::Float:
        if (!Try("getter", [&] { s.from[0] = slot.get ? slot.get() : 0.0f; })) return false;
        break;
      case TweenKind::Sequence:
      case TweenKind::Callback: break;
    }
  }
  // Shifts the goal by whole turns to lie within 180 degrees of the start. From 350 to 10 the
  // difference of -340 wraps to 20, so the goal becomes 370 and the tween turns 20 degrees
  // forward. This also applies to a start given by From.
  if (s.kind == TweenKind::Rotation || s.kind == TweenKind::LocalRotation)
    for (int i = 0; i < 3; ++i) s.to[i] = s.from[i] + WrapAngle(s.to[i] - s.from[i]);
  s.flags |= kStarted;
  return true;
}

// Blends all four components whatever the kind, and each case uses the ones it needs. k can lie
// outside [0, 1] with curves that overshoot.
void TweenSystem::Write(State& s, Slot& slot, float k) {
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = s.from[i] + (s.to[i] - s.from[i]) * k;
  Transform* t = static_cast<Transform*>(s.target);
  switch (s.kind) {
    case TweenKind::Position: t->SetPosition({v[0], v[1], v[2]}); break;
    // The single-axis kinds read the position afresh and replace one component, so that other
    // movement of the object, such as a tween on another axis, is kept.
    case TweenKind::PositionX: {
      Vec3 p = t->position();
      p.x = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::PositionY: {
      Vec3 p = t->position();
      p.y = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::PositionZ: {
      Vec3 p = t->position();
      p.z = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::LocalPosition: t->SetLocalPosition({v[0], v[1], v[2]}); break;
    case TweenKind::LocalX: {
      Vec3 p = t->localPosition();
      p.x = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::LocalY: {
      Vec3 p = t->localPosition();
      p.y = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::LocalZ: {
      Vec3 p = t->localPosition();
      p.z = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::Rotation: t->SetRotation(Euler(v[0], v[1], v[2])); break;
    case TweenKind::LocalRotation: t->SetLocalRotation(Euler(v[0], v[1], v[2])); break;
    case TweenKind::Scale: t->SetLocalScale({v[0], v[1], v[2]}); break;
    case TweenKind::GraphicColor:
      static_cast<Graphic*>(s.target)->color = Color(v[0], v[1], v[2], v[3]);
      break;
    case TweenKind::GraphicAlpha: static_cast<Graphic*>(s.target)->color.a = v[0]; break;
    case TweenKind::MaterialColor:
      static_cast<Material*>(s.target)->color = Color(v[0], v[1], v[2], v[3]);
      break;
    case TweenKind::GroupAlpha: static_cast<CanvasGroup*>(s.target)->alpha = v[0]; break;
    case TweenKind::Float:
      // A setter that throws ends the tween, or the whole sequence if the tween is a member,
      // without a completion callback.
      if (slot.set && !Try("setter", [&] { slot.set(v[0]); }))
        Finish(slot.parent != kNone ? slots_[slot.parent] : slot, false);
      break;
    case TweenKind::Sequence:
    case TweenKind::Callback: break;
  }
}

void TweenSystem::WriteEnd(State& s) {
  Slot& slot = slots_[s.slot];
  // An even number of ping-pong passes ends back at the start value: 2 loops give k = 0, 3 loops
  // give k = 1. Endless tweens take the forward end.
  const bool backward = (s.flags & kPingPong) && s.loops > 0 && ((s.loops - 1) & 1);
  Write(s, slot, backward ? 0.0f : 1.0f);
}

// Writes the value for a time since the start and returns true once the last pass is over. Without
// a usable inverse duration the tween goes straight to its end.
bool TweenSystem::Evaluate(State& s, Slot& slot, double elapsed) {
  if (s.invDuration == 0 || (s.loops >= 0 && elapsed >= static_cast<double>(s.duration) * s.loops - kEpsilon)) {
    WriteEnd(s);
    return true;
  }
  double whole;
  double u = PassFraction(elapsed, s.invDuration, whole);
  // Reversed before easing, so the way back retraces the same curve. With a duration of 2 and 2.5
  // elapsed, 1.25 passes give whole = 1 and u = 0.25, which becomes 0.75.
  if ((s.flags & kPingPong) && (static_cast<int64_t>(whole) & 1)) u = 1 - u;
  Write(s, slot, EaseValue(s.ease, static_cast<float>(u)));
  return false;
}

// ---- the frame ----

void TweenSystem::FrameBegin() {
  const uint64_t frame = engine_.frameCount();
  const double scaled = engine_.timeAsDouble();
  // The unscaled clock is summed here from frame deltas, while the scaled one is read from the
  // engine.
  double unscaled = unscaledNow_;
  // A service made earlier in this frame's FrameBegin already counts this frame.
  if (frame != lastFrame_) unscaled += engine_.unscaledDeltaTime();
  lastFrame_ = frame;
  scaledMoved_ = scaled > scaledNow_;
  unscaledMoved_ = unscaled > unscaledNow_;
  scaledNow_ = scaled;
  unscaledNow_ = unscaled;

  updating_ = true;
  // The count is fixed before any callback runs; tweens made meanwhile wait in incoming_, and
  // ended ones are only flagged, so the indices stay valid during the loop.
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    State& s = running_[i];
    if (s.flags & kRemoved) continue;
    const uint32_t index = s.slot;
    Slot& slot = slots_[index];
    if (!Alive(s, slot)) {
      Finish(slot, false);
      continue;
    }
    const bool unscaledClock = s.flags & kUnscaled;
    const double elapsed = Now(unscaledClock) - s.start;
    if (elapsed < 0) continue;  // in its delay
    if (s.flags & kStarted) {
      // Applies to started tweens only: one that has not begun may still take its start value
      // while its clock is paused.
      if (!(unscaledClock ? unscaledMoved_ : scaledMoved_)) continue;  // time stands still
    } else if (!Begin(s, slot)) {
      Finish(slot, false);
      continue;
    }
    bool done;
    if (s.kind == TweenKind::Sequence) {
      done = s.invDuration == 0 ||
             (s.loops >= 0 && elapsed >= static_cast<double>(s.duration) * s.loops - kEpsilon);
      int64_t pass;
      double u;
      if (done) {
        // The end is the end of the last pass. With 2 ping-pong loops that is pass 1, which runs
        // backwards, so u = 1 becomes position 0 below.
        pass = s.loops > 0 ? s.loops - 1 : 0;
        u = 1;
      } else {
        double whole;
        u = PassFraction(elapsed, s.invDuration, whole);
        pass = static_cast<int64_t>(whole);
      }
      const bool pingPong = s.flags & kPingPong;
      const double duration = s.duration;
      const Ease ease = s.ease;
      if (pass != slot.pass) {
        // Close the pass left behind, so that its members end and report.
        const bool back = pingPong && (slot.pass & 1);
        EvaluateSequence(slot, back ? 0 : duration, slot.pass, !back);
        slot.pass = pass;
      }
      const bool forward = !(pingPong && (pass & 1));
      // The sequence's own ease shapes its time, and the members are then placed at that time.
      // Linear, with a duration of 4 and u = 0.25 on a backward pass, gives position 3.
      const double position = duration * EaseValue(ease, static_cast<float>(forward ? u : 1 - u));
      // Closing the previous pass can run game code that ends this sequence.
      if (!slot.ended) EvaluateSequence(slot, position, pass, forward);
    } else {
      done = Evaluate(s, slot, elapsed);
    }
    if (slot.ended) continue;
    if ((s.flags & kHasUpdate) && elapsed > 0) {
      // Moved to a local first, so that setting a new callback during the call does not destroy
      // the one running. The old one is put back only if no new one was set.
      auto fn = std::move(slot.onUpdate);
      Try("update callback", fn);
      if (!slot.onUpdate) slot.onUpdate = std::move(fn);
    }
    if (done) Finish(slot, true);
  }
  updating_ = false;
  // Tweens made by callbacks during the pass start moving in the next frame.
  running_.insert(running_.end(), incoming_.begin(), incoming_.end());
  incoming_.clear();
  Compact();
}

void TweenSystem::Finish(Slot& slot, bool callback) {
  if (slot.ended || slot.serial == 0) return;
  // Set before the callback runs, so that a callback which completes or kills its own tween
  // returns at the check above and the completion runs only once.
  slot.ended = true;
  if (State* s = StateOf(slot)) s->flags |= kRemoved;
  dirty_ = true;
  if (callback && slot.onComplete) {
    auto fn = std::move(slot.onComplete);
    Try("completion callback", fn);
  }
}

void TweenSystem::CompleteSlot(Slot& slot) {
  if (slot.ended || slot.serial == 0) return;
  // A member cannot end alone, so the request climbs to the sequence that holds it.
  if (slot.parent != kNone) return CompleteSlot(slots_[slot.parent]);
  State* s = StateOf(slot);
  if (!s) return;
  // A tween completed during its delay still has to begin, since the end values may depend on the
  // start: rotations adjust their goal there, and a ping-pong may end on the start value.
  if (!(s->flags & kStarted) && !Begin(*s, slot)) return Finish(slot, false);
  if (!Alive(*s, slot)) return Finish(slot, false);
  if (s->kind == TweenKind::Sequence) {
    const int64_t pass = s->loops > 0 ? s->loops - 1 : 0;
    const bool forward = !((s->flags & kPingPong) && (pass & 1));
    const double duration = s->duration;
    // Members report their ends on the way to the sequence's end.
    EvaluateSequence(slot, duration, forward ? pass : pass - 1, true);
    // When the last pass runs backwards, the call above played the forward pass before it, and
    // this one returns the members to the start. With 2 loops these are passes 0 and 1.
    if (!forward && !slot.ended) EvaluateSequence(slot, 0, pass, false);
  } else {
    WriteEnd(*s);
  }
  Finish(slot, true);
}

}  // namespace platform
