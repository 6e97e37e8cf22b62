#pragma once
// An animation controller: named parameters (triggers, floats, bools, ints)
// and a small state machine driven by them. Nothing is drawn; scene code
// reads the current state, or listens to `stateEntered`, to move things.
//
// Timing: parameter changes apply at once. Transitions are checked in the
// controller's Update (once per frame, while enabled): the first transition
// out of the current state (or out of "any state") whose conditions hold is
// taken, and the triggers it tested are consumed. A trigger no transition
// uses stays set until ResetTrigger. At most one transition per frame.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace platform {

class Animator : public Component {
 public:
  // What a transition waits for. Triggers must be set; bools must be true;
  // floats must compare to a threshold; exitTime, when >= 0, is the time in
  // the state (seconds at speed 1) after which the transition may fire.
  struct Condition {
    enum class Kind { Trigger, BoolTrue, BoolFalse, FloatGreater, FloatLess };
    Kind kind = Kind::Trigger;
    std::string parameter;
    float threshold = 0;
  };
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    float exitTime = -1;
  };

  // ---- Parameters ----
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // 0 for a float never set.
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // The latest SetTrigger calls (up to kTriggerLogSize), oldest first, for
  // tests and tools to read. An animator set off at every shot would
  // otherwise keep a name per shot for as long as it lives.
  // The reference is laid out again by the next call after a SetTrigger.
  static constexpr size_t kTriggerLogSize = 64;
  const std::vector<std::string>& triggerLog() const;
  // How many times SetTrigger(name) was called (since ClearTriggerLog).
  int TriggerCount(std::string_view name) const;
  void ClearTriggerLog() {
    triggerSets_ = 0;
    triggerLog_.clear();
    triggerLogStale_ = false;
    triggerCounts_.clear();
  }

  // ---- States ----
  // The first state added is the entry state.
  void AddState(std::string name);
  void AddTransition(Transition transition);
  // Shorthand: from -> to when `trigger` is set.
  void AddTriggerTransition(std::string from, std::string to, std::string trigger);
  // Jumps to a state at once (raises stateEntered).
  void Play(std::string_view state);
  const std::string& currentState() const { return current_; }
  // Seconds spent in the current state, scaled by `speed`.
  float stateTime() const { return stateTime_; }
  bool HasState(std::string_view name) const;

  // Raised with the new state's name whenever a state is entered.
  Event<const std::string&> stateEntered;

  // Playback speed; 0 freezes state time (transitions on triggers still fire).
  float speed = 1.0f;
  // When false the controller follows unscaled time.
  bool scaledTime = true;

 private:
  void Update() override;
  // Where a condition's parameter was found; while not found, the count of
  // parameters made when it was last looked for, so that it is looked for
  // again only once a new one has been made (entries are never erased).
  struct Found {
    void* value = nullptr;
    uint32_t looked = UINT32_MAX;
  };
  // What a transition is known by in each frame's walk: its from (-1: any
  // state) and to by their place in states_ (which only grows), and where
  // each condition's parameter is.
  struct Link {
    int from = -1;
    int to = -1;
    std::vector<Found> found;
  };
  bool Holds(const Condition& c, Found& found) const;
  void Look(const Condition& c, Found& found) const;
  // Lists, per state, the transitions that may leave it, in order.
  void Route();
  void Enter(const std::string& state);
  void Enter(int state);
  int IndexOf(std::string_view state) const;

  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> ints_;
  // The latest names in a ring (a shot's trigger must not shift the whole
  // record), the n-th SetTrigger at n % kTriggerLogSize.
  std::array<std::string, kTriggerLogSize> triggerRing_;
  size_t triggerSets_ = 0;
  mutable std::vector<std::string> triggerLog_;
  mutable bool triggerLogStale_ = false;
  std::map<std::string, int, std::less<>> triggerCounts_;
  std::vector<std::string> states_;
  std::vector<Transition> transitions_;
  std::vector<Link> links_;  // one per transition
  // routes_[state + 1]: the transitions to test in that state (-1: none
  // known), stale once a state or transition is added.
  std::vector<std::vector<uint32_t>> routes_;
  bool routed_ = false;
  uint32_t made_ = 0;  // parameters ever made
  std::string current_;
  int currentIndex_ = -1;
  float stateTime_ = 0;
};

}  // namespace platform
