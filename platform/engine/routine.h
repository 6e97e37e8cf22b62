#pragma once
// Timed routines: C++20 coroutines started on a component.
//
//   Routine Blink() {
//     while (true) { Toggle(); co_await WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink());
//
// A started routine runs at once up to its first wait. It is resumed by the
// engine's frame loop (see engine.h for where in the frame). It stops when its
// object is deactivated or destroyed, or when stopped by handle; disabling the
// component does not stop it. A routine may co_await another Routine, which
// then runs as part of it and is stopped with it. An exception that escapes a
// routine is logged and ends that routine only.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/coroutine.h"

namespace platform {

class Engine;

// Identifies one started routine; stale once it has ended.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  explicit operator bool() const { return slot != UINT32_MAX; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;

    Engine* engine = nullptr;
    RoutineHandle root;                        // the started routine this frame belongs to
    std::coroutine_handle<> continuation;      // parent waiting on this nested routine
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a Routine runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    h_.promise().engine = parent.promise().engine;
    h_.promise().root = parent.promise().root;
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  Handle h_;
};

// ---- Waits -----------------------------------------------------------------

// Scaled game seconds (time scale 0 holds it). Resumes in the routine step.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Unscaled (real) seconds; runs on while the time scale is 0.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the routine step of the frame after the one it was awaited in.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after every update and late update
// (at the end of the next frame when awaited outside a frame or at the end
// of the frame itself).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after the next physics step to finish (the current one when
// awaited inside FixedUpdate). Frames without a physics step do not count.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked at once, then once per frame in the routine step; resumes when
// true. A condition that throws ends the routine (logged).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c)
      : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// A routine parked until somebody calls Engine::Wake with this key; used by
// waits on outside events (web requests). Stale keys are ignored.
struct WakeKey {
  RoutineHandle routine;
  uint32_t parkId = 0;
};

// Parks the routine; `onPark` receives the key that wakes it.
struct Park {
  explicit Park(std::function<void(WakeKey)> f) : onPark(std::move(f)) {}
  std::function<void(WakeKey)> onPark;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace platform
