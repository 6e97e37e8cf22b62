#pragma once
// A component that writes each hook it gets to a shared trace, and runs an
// optional action there: the engine tests' window on the frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace tests {

struct Trace {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  void Clear() { lines.clear(); }
  // The lines joined with spaces.
  std::string str() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
  // The lines recorded since `mark` (a size taken earlier), joined.
  std::string Since(size_t mark) const {
    std::string out;
    for (size_t i = mark; i < lines.size(); ++i) out += (out.empty() ? "" : " ") + lines[i];
    return out;
  }
};

class Probe : public platform::Component {
 public:
  using Action = std::function<void(Probe&)>;
  Probe(Trace& trace, std::string id) : trace(&trace), id(std::move(id)) {}

  Trace* trace;
  std::string id;
  Action onAwake, onEnable, onDisable, onStart, onFixed, onUpdate, onLate, onDestroy;
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;
  float lastFixedTime = -1, lastFixedDelta = -1;

 private:
  void Hook(const char* name, const Action& action) {
    trace->Add(id + "." + name);
    if (action) action(*this);
  }
  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void Start() override { Hook("Start", onStart); }
  void FixedUpdate() override {
    ++fixedUpdates;
    lastFixedTime = platform::Time::time();
    lastFixedDelta = platform::Time::deltaTime();
    Hook("Fixed", onFixed);
  }
  void Update() override {
    ++updates;
    Hook("Update", onUpdate);
  }
  void LateUpdate() override {
    ++lateUpdates;
    Hook("Late", onLate);
  }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }
};

// A component that only counts Update.
class Counter : public platform::Component {
 public:
  int updates = 0;

 private:
  void Update() override { ++updates; }
};

// Makes an object with one Probe; returns the probe.
inline Probe& MakeProbe(platform::Engine& engine, Trace& trace, const std::string& id) {
  Probe* p = nullptr;
  engine.CreateObject(id, [&](platform::GameObject& o) { p = &o.AddComponent<Probe>(trace, id); });
  return *p;
}

}  // namespace tests
