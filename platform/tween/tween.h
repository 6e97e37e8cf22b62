#pragma once
// Tweens: values that move from where they are to a goal over a duration,
// shaped by an easing curve.
//
//   Tweens::Move(transform(), goal, 3.0f).SetEase(Ease::Linear);
//   Tweens::Scale(transform(), 2.0f, 0.5f).SetEase(ease).OnComplete([this] { Ready(); });
//   Tweens::Kill(gameObject());        // every tween of an object, no callbacks
//   Tweens::Complete(gameObject());    // every tween jumps to its end, callbacks run
//
// Timing. Tweens advance once per frame, in the frame's first step (the
// systems' FrameBegin, after time has advanced and before Start, the physics
// steps and Update; see engine.h), so everything later in the frame sees
// this frame's values. A tween made at time t (during a frame, or between
// frames) first moves in the next frame and reaches its end, and runs its
// completion callback, in the first frame whose time is at least
// t + delay + duration (to within 10 microseconds), the same rule as
// delayed calls and waits. Tweens run on scaled time unless told otherwise:
// at time scale 0 they hold still (and call no update callback) while
// unscaled ones go on.
//
// A tween captures its start value when it begins to move (after its delay),
// unless From gave one. Its callbacks run on the main thread inside that
// first step of the frame: OnUpdate after each frame in which it moved,
// OnComplete once when it reaches its end or is completed. A callback may
// make, complete or kill tweens; new ones start moving in the next frame.
//
// Lifetimes. A tween of a transform or component follows that object's life
// token: once the object is destroyed the tween ends at its next step
// without writing or calling anything. Handles (Tween, Sequence) are small
// values; a handle of a tween that has ended does nothing.
//
// "Every tween of an object": each tween has a target, the game object whose
// transform or component it moves (or the material, or what SetTarget named).
// Kill and Complete by target also take sequences that hold such a tween.
//
// Needs a current engine (Engine::Current()). The tween service is made on
// first use, on a hidden object named "Tweens" that is kept across scene
// loads, and dies with the engine. A tween made inside FixedUpdate counts
// from the frame's time, as a delayed call made there does.

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/math/math.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/tween/ease.h"

namespace platform {

class CanvasGroup;
class GameObject;
class Graphic;
class Transform;

// How a tween with more than one pass runs them: each from the start, or
// every second pass backwards.
enum class LoopType : uint8_t { Restart, PingPong };

// A handle to a running tween (or, through Sequence, a sequence).
class Tween {
 public:
  Tween() = default;

  // True until it ends (reached its end, completed, killed, its target gone).
  bool active() const;
  explicit operator bool() const { return active(); }

  // Settings, given as the tween is made; each returns the same handle, so
  // that they chain. Delay and clock can no longer change once it has begun.
  Tween SetEase(Ease ease) const;
  // `loops` passes in all (-1: for ever; 0 counts as 1). With PingPong every
  // second pass runs backwards: SetLoops(2, PingPong) goes there and back.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Seconds to wait before it begins to move.
  Tween SetDelay(float seconds) const;
  Tween SetTimeKind(TimeKind time) const;
  Tween SetUnscaled(bool unscaled = true) const {
    return SetTimeKind(unscaled ? TimeKind::Unscaled : TimeKind::Scaled);
  }
  // What Kill and Complete by target match; `target` is only compared.
  Tween SetTarget(const void* target) const;
  // Also ends the tween quietly, as when its target goes, once `owner` is
  // destroyed: for callbacks that reach into an object other than the target.
  Tween SetLink(const Object& owner) const;
  // Starts from this value instead of the current one, and writes it at once.
  // The overload must fit the tween's value (float, vector or colour);
  // another is logged and ignored.
  Tween From(float value) const;
  Tween From(const Vec3& value) const;
  Tween From(const Color& value) const;

  // Replaces the callback.
  Tween OnComplete(std::function<void()> callback) const;
  Tween OnUpdate(std::function<void()> callback) const;

  // Jumps to the end values (for ever-looping tweens: the end of a forward
  // pass) and runs OnComplete; then the tween ends. Inside a sequence it
  // completes the whole sequence.
  void Complete() const;
  // Ends the tween where it is, with no callbacks; with `complete`, as
  // Complete instead.
  void Kill(bool complete = false) const;

  // Seconds moved (all passes, not the delay) and one pass's duration.
  float elapsed() const;
  float duration() const;

  friend bool operator==(const Tween&, const Tween&) = default;

 protected:
  friend class TweenSystem;
  Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
  uint32_t slot_ = 0;
  uint64_t serial_ = 0;  // 0: empty handle
};

// Tweens played one after another (Append) or together (Join, Insert). The
// sequence starts like a tween, in the frame after it was made: build it at
// once. Its own ease (linear by default) shapes its time; each member keeps
// its ease, its loops and its delay (which moves it later in the sequence);
// the sequence's clock and time scale rule. Once a tween is in a sequence
// its settings are fixed (changes are logged and ignored), OnComplete runs
// each time the sequence passes the member's end going forward, and
// Complete or Kill on it act on the whole sequence.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // After everything appended so far. The tween must not have begun to move
  // or be in another sequence; otherwise it is logged and left alone.
  Sequence& Append(const Tween& tween);
  // Alongside the last appended tween (at its start).
  Sequence& Join(const Tween& tween);
  // At `at` seconds from the sequence's start.
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Runs `callback` when the sequence reaches this point.
  Sequence& AppendCallback(std::function<void()> callback);

 private:
  friend class TweenSystem;
  using Tween::Tween;
};

namespace Tweens {

// World position: whole, or one axis (the others follow the object).
Tween Move(Transform& transform, const Vec3& to, float duration);
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
// Local position.
Tween LocalMove(Transform& transform, const Vec3& to, float duration);
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
Tween LocalMoveZ(Transform& transform, float to, float duration);
// World (Rotate) or local rotation to Euler angles in degrees; each angle
// turns the shortest way (at most 180 degrees) from its current value.
Tween Rotate(Transform& transform, const Vec3& eulerDegrees, float duration);
Tween LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration);
// Local scale.
Tween Scale(Transform& transform, const Vec3& to, float duration);
Tween Scale(Transform& transform, float uniform, float duration);
// Colour of a UI graphic (image, text), or its alpha alone.
Tween Tint(Graphic& graphic, const Color& to, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
// Colour of a material (every renderer sharing it). The tween holds the
// material weakly and ends when it is released.
Tween Tint(const MaterialPtr& material, const Color& to, float duration);
// Alpha of a canvas group.
Tween Fade(CanvasGroup& group, float alpha, float duration);
// Any float, through a getter and a setter. With `link`, the tween lives as
// long as that component (or object) and counts as a tween of its object;
// without, it runs to its end whatever the getter and setter refer to.
Tween To(Component& link, std::function<float()> get, std::function<void(float)> set, float to,
         float duration);
Tween To(GameObject& link, std::function<float()> get, std::function<void(float)> set, float to,
         float duration);
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);

Sequence NewSequence();

// Every tween (and sequence holding one) whose target is this object, or
// this pointer. Kill ends them where they are, with no callbacks; Complete
// jumps each to its end and runs its OnComplete once. Both return how many
// they ended.
// A transform or component stands for its game object.
int Kill(const GameObject& object, bool complete = false);
int Kill(const Transform& transform, bool complete = false);
int Kill(const Component& component, bool complete = false);
int Kill(const void* target, bool complete = false);
int Complete(const GameObject& object);
int Complete(const Transform& transform);
int Complete(const Component& component);
int Complete(const void* target);
// Running tweens of a target, and in all (a sequence counts once).
int Count(const GameObject& object);
int Count(const Transform& transform);
int Count(const Component& component);
int Count(const void* target);
int RunningCount();

}  // namespace Tweens
}  // namespace platform
