#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace platform {

void Animator::SetTrigger(std::string_view name) {
  triggerLog_.emplace_back(name);
  triggers_.insert_or_assign(std::string(name), true);
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
  floats_.insert_or_assign(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  bools_.insert_or_assign(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetInteger(std::string_view name, int value) {
  ints_.insert_or_assign(std::string(name), value);
}

int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

int Animator::TriggerCount(std::string_view name) const {
  return static_cast<int>(std::count(triggerLog_.begin(), triggerLog_.end(), name));
}

void Animator::AddState(std::string name) {
  if (HasState(name)) return;
  states_.push_back(name);
  if (current_.empty()) current_ = std::move(name);
}

void Animator::AddTransition(Transition transition) {
  AddState(transition.to);
  if (!transition.from.empty()) AddState(transition.from);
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
  stateTime_ = 0;
  stateEntered.Raise(current_);
}

bool Animator::Holds(const Condition& c) const {
  using K = Condition::Kind;
  switch (c.kind) {
    case K::Trigger: return IsTriggerSet(c.parameter);
    case K::BoolTrue: return GetBool(c.parameter);
    case K::BoolFalse: return !GetBool(c.parameter);
    case K::FloatGreater: return GetFloat(c.parameter) > c.threshold;
    case K::FloatLess: return GetFloat(c.parameter) < c.threshold;
  }
  return false;
}

void Animator::Update() {
  const Engine& e = engine();
  stateTime_ += (scaledTime ? e.deltaTime() : e.unscaledDeltaTime()) * speed;
  for (const Transition& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    if (t.from.empty() && t.to == current_) continue;  // "any state" does not re-enter itself
    if (t.exitTime >= 0 && stateTime_ < t.exitTime) continue;
    if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                     [this](const Condition& c) { return Holds(c); }))
      continue;
    for (const Condition& c : t.conditions)
      if (c.kind == Condition::Kind::Trigger) ResetTrigger(c.parameter);
    const std::string to = t.to;  // Enter may run handlers that add transitions
    Enter(to);
    return;
  }
}

}  // namespace platform
