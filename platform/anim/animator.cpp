/*
 * Holds named parameters in one map per type and moves between states when they satisfy a
 * transition. Setters only store values; Update does the moving, testing the routes of the current
 * state in the order they were added and entering at most one new state. To keep that walk cheap,
 * Route lists the candidates per state and each condition remembers the address of its parameter.
 * This works because map entries stay where they are and are never erased. Adding a state or
 * transition marks the routes stale, and the next Update rebuilds them.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace platform {
namespace {

// Set every frame by some rigs: a name is only copied the first time.
template <class Map>
void Assign(Map& map, std::string_view name, typename Map::mapped_type value, uint32_t& made) {
  if (auto it = map.find(name); it != map.end()) {
    it->second = value;
  } else {
    map.emplace(std::string(name), value);
    // Tells conditions whose parameter was missing that another look may now succeed.
    ++made;
  }
}

}  // namespace

void Animator::SetTrigger(std::string_view name) {
  // Slots are reused once the ring is full: call 64, counting from 0, overwrites slot 0.
  triggerRing_[triggerSets_++ % kTriggerLogSize].assign(name);
  triggerLogStale_ = true;
  if (auto it = triggerCounts_.find(name); it != triggerCounts_.end()) {
    ++it->second;
  } else {
    triggerCounts_.emplace(std::string(name), 1);
  }
  Assign(triggers_, name, true, made_);
}

const std::vector<std::string>& Animator::triggerLog() const {
  if (triggerLogStale_) {
    const size_t n = std::min(triggerSets_, kTriggerLogSize);
    triggerLog_.clear();
    // After 70 calls n is 64, so i runs from 6 to 69 and reads slots 6 to 63, then 0 to 5: oldest
    // first.
    for (size_t i = triggerSets_ - n; i < triggerSets_; ++i) triggerLog_.push_back(triggerRing_[i % kTriggerLogSize]);
    triggerLogStale_ = false;
  }
  return triggerLog_;
}

void Animator::ResetTrigger(std::string_view name) {
  // The entry is set to false and not erased, since conditions may hold its address.
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
  Assign(floats_, name, value, made_);
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  Assign(bools_, name, value, made_);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetInteger(std::string_view name, int value) {
  Assign(ints_, name, value, made_);
}

int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

int Animator::TriggerCount(std::string_view name) const {
  const auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::AddState(std::string name) {
  if (HasState(name)) return;
  states_.push_back(name);
  // The entry state is set without raising stateEntered. The name is moved only here, after its
  // copy has gone into states_.
  if (current_.empty()) current_ = std::move(name);
  currentIndex_ = IndexOf(current_);
  routed_ = false;
}

int Animator::IndexOf(std::string_view state) const {
  const auto it = std::find(states_.begin(), states_.end(), state);
  return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

void Animator::AddTransition(Transition transition) {
  // The destination is added first, so on an animator without states it becomes the entry state.
  // Call AddState beforehand to start somewhere else.
  AddState(transition.to);
  if (!transition.from.empty()) AddState(transition.from);
  // Link i belongs to transition i, so both lists grow together. The link reads the transition's
  // names and conditions and must be made before the move below.
  links_.push_back({transition.from.empty() ? -1 : IndexOf(transition.from), IndexOf(transition.to),
                    std::vector<Found>(transition.conditions.size())});
  transitions_.push_back(std::move(transition));
  routed_ = false;
}

void Animator::Route() {
  // One slot more than there are states: slot 0 serves index -1, when there is no current state.
  routes_.assign(states_.size() + 1, {});
  for (int state = -1; state < static_cast<int>(states_.size()); ++state) {
    auto& route = routes_[static_cast<size_t>(state + 1)];
    for (size_t i = 0; i < links_.size(); ++i) {
      const Link& link = links_[i];
      // "Any state" does not re-enter the state it leads to.
      if (link.from >= 0 ? link.from == state : link.to != state) route.push_back(static_cast<uint32_t>(i));
    }
  }
  routed_ = true;
}

void Animator::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
  Transition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions.push_back({Condition::Kind::Trigger, std::move(trigger), 0});
  AddTransition(std::move(t));
}

bool Animator::HasState(std::string_view name) const {
  return std::find(states_.begin(), states_.end(), name) != states_.end();
}

void Animator::Play(std::string_view state) {
  // An unknown name becomes a new state. Playing the current state enters it again, with its time
  // back at 0 and the event raised.
  if (!HasState(state)) AddState(std::string(state));
  Enter(std::string(state));
}

void Animator::Enter(const std::string& state) {
  current_ = state;
  currentIndex_ = IndexOf(current_);
  stateTime_ = 0;
  // Raised last, so handlers already see the new state and a time of 0.
  stateEntered.Raise(current_);
}

void Animator::Enter(int state) {
  current_ = states_[static_cast<size_t>(state)];
  currentIndex_ = state;
  stateTime_ = 0;
  stateEntered.Raise(current_);
}

void Animator::Look(const Condition& c, Found& found) const {
  using K = Condition::Kind;
  auto find = [&](const auto& map) {
    // The const is cast away because Update later clears triggers through this address.
    if (auto it = map.find(c.parameter); it != map.end())
      found.value = const_cast<void*>(static_cast<const void*>(&it->second));
  };
  switch (c.kind) {
    case K::Trigger: find(triggers_); break;
    case K::BoolTrue:
    case K::BoolFalse: find(bools_); break;
    case K::FloatGreater:
    case K::FloatLess: find(floats_); break;
  }
  found.looked = made_;
}

inline bool Animator::Holds(const Condition& c, Found& found) const {
  // Once found, the address is used for good. A missing parameter is looked up again only when
  // made_ has moved on; the starting UINT32_MAX forces the first look.
  if (!found.value && found.looked != made_) Look(c, found);
  using K = Condition::Kind;
  switch (c.kind) {
    case K::Trigger:
    case K::BoolTrue: return found.value && *static_cast<const bool*>(found.value);
    // A parameter never set reads as false or 0, so BoolFalse holds for it, and so does FloatLess
    // with a threshold of 0.5.
    case K::BoolFalse: return !(found.value && *static_cast<const bool*>(found.value));
    case K::FloatGreater:
    case K::FloatLess: {
      const float f = found.value ? *static_cast<const float*>(found.value) : 0.0f;
      return c.kind == K::FloatGreater ? f > c.threshold : f < c.threshold;
    }
  }
  return false;
}

void Animator::Update() {
  const Engine& e = engine();
  stateTime_ += (scaledTime ? e.deltaTime() : e.unscaledDeltaTime()) * speed;
  if (!routed_) Route();
  for (const uint32_t i : routes_[static_cast<size_t>(currentIndex_ + 1)]) {
    const Transition& t = transitions_[i];
    // exitTime is compared with scaled state time: at speed 2, an exitTime of 0.5 is reached after
    // 0.25 seconds. A negative one sets no wait.
    if (t.exitTime >= 0 && stateTime_ < t.exitTime) continue;
    Link& link = links_[i];
    bool holds = true;
    // Stops at the first condition that fails. With no conditions at all, the transition fires as
    // soon as its exit time allows.
    for (size_t c = 0; holds && c < t.conditions.size(); ++c) holds = Holds(t.conditions[c], link.found[c]);
    if (!holds) continue;
    // Holding, each trigger it tested was found set: consume it in place.
    for (size_t c = 0; c < t.conditions.size(); ++c)
      if (t.conditions[c].kind == Condition::Kind::Trigger) *static_cast<bool*>(link.found[c].value) = false;
    // Handlers of the new state may add states and transitions: nothing of
    // this walk is read after it.
    Enter(link.to);
    return;
  }
}

}  // namespace platform
