#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace platform {
namespace {

// Set every frame by some rigs: a name is only copied the first time.
template <class Map>
void Assign(Map& map, std::string_view name, typename Map::mapped_type value) {
  if (auto it = map.find(name); it != map.end()) {
    it->second = value;
  } else {
    map.emplace(std::string(name), value);
  }
}

}  // namespace

void Animator::SetTrigger(std::string_view name) {
  triggerRing_[triggerSets_++ % kTriggerLogSize].assign(name);
  triggerLogStale_ = true;
  if (auto it = triggerCounts_.find(name); it != triggerCounts_.end()) {
    ++it->second;
  } else {
    triggerCounts_.emplace(std::string(name), 1);
  }
  if (auto it = triggers_.find(name); it != triggers_.end()) {
    it->second = true;
  } else {
    triggers_.emplace(std::string(name), true);
  }
}

const std::vector<std::string>& Animator::triggerLog() const {
  if (triggerLogStale_) {
    const size_t n = std::min(triggerSets_, kTriggerLogSize);
    triggerLog_.clear();
    for (size_t i = triggerSets_ - n; i < triggerSets_; ++i) triggerLog_.push_back(triggerRing_[i % kTriggerLogSize]);
    triggerLogStale_ = false;
  }
  return triggerLog_;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
  Assign(floats_, name, value);
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  Assign(bools_, name, value);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetInteger(std::string_view name, int value) {
  Assign(ints_, name, value);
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
  if (current_.empty()) current_ = std::move(name);
  currentIndex_ = IndexOf(current_);
}

int Animator::IndexOf(std::string_view state) const {
  const auto it = std::find(states_.begin(), states_.end(), state);
  return it == states_.end() ? -1 : static_cast<int>(it - states_.begin());
}

void Animator::AddTransition(Transition transition) {
  AddState(transition.to);
  if (!transition.from.empty()) AddState(transition.from);
  links_.push_back({transition.from.empty() ? -1 : IndexOf(transition.from), IndexOf(transition.to),
                    std::vector<const void*>(transition.conditions.size(), nullptr)});
  transitions_.push_back(std::move(transition));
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
  if (!HasState(state)) AddState(std::string(state));
  Enter(std::string(state));
}

void Animator::Enter(const std::string& state) {
  current_ = state;
  currentIndex_ = IndexOf(current_);
  stateTime_ = 0;
  stateEntered.Raise(current_);
}

namespace {

template <class Map>
const typename Map::mapped_type* Find(const Map& map, std::string_view name, const void*& value) {
  if (!value)
    if (auto it = map.find(name); it != map.end()) value = &it->second;
  return static_cast<const typename Map::mapped_type*>(value);
}

}  // namespace

bool Animator::Holds(const Condition& c, const void*& value) const {
  using K = Condition::Kind;
  switch (c.kind) {
    case K::Trigger: {
      const bool* v = Find(triggers_, c.parameter, value);
      return v && *v;
    }
    case K::BoolTrue:
    case K::BoolFalse: {
      const bool* v = Find(bools_, c.parameter, value);
      return (v && *v) == (c.kind == K::BoolTrue);
    }
    case K::FloatGreater:
    case K::FloatLess: {
      const float* v = Find(floats_, c.parameter, value);
      const float f = v ? *v : 0.0f;
      return c.kind == K::FloatGreater ? f > c.threshold : f < c.threshold;
    }
  }
  return false;
}

void Animator::Update() {
  const Engine& e = engine();
  stateTime_ += (scaledTime ? e.deltaTime() : e.unscaledDeltaTime()) * speed;
  for (size_t i = 0; i < transitions_.size(); ++i) {
    const Transition& t = transitions_[i];
    Link& link = links_[i];
    if (link.from >= 0 && link.from != currentIndex_) continue;
    if (link.from < 0 && link.to == currentIndex_) continue;  // "any state" does not re-enter itself
    if (t.exitTime >= 0 && stateTime_ < t.exitTime) continue;
    bool holds = true;
    for (size_t c = 0; holds && c < t.conditions.size(); ++c) holds = Holds(t.conditions[c], link.values[c]);
    if (!holds) continue;
    for (const Condition& c : t.conditions)
      if (c.kind == Condition::Kind::Trigger) ResetTrigger(c.parameter);
    const std::string to = t.to;  // Enter may run handlers that add transitions
    Enter(to);
    return;
  }
}

}  // namespace platform
