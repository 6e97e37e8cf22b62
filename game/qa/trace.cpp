/*
 * Collects events as JSON lines and writes them to a stream. Sources register themselves during
 * static initialisation; Attach runs them, and the handlers they add call Emit, whose TraceLine
 * gathers fields and passes them to Write when destroyed. Detach takes the handlers off again,
 * while object ids live on in the log.
 */
#include "game/qa/trace.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace tarnfell::qa {
namespace {

struct Registered {
  const char* name;
  TraceAttach attach;
};

// A function-local list, so that sources in other files can register during
// static initialisation in any order.
std::vector<Registered>& Sources() {
  static std::vector<Registered> sources;
  return sources;
}

// Six decimals: 1.23456789 becomes 1.234568.
double Micro(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

// Keeps the name's pointer, not a copy, so the text must last as long as the program, as the
// macro's literal does.
TraceSource::TraceSource(const char* name, TraceAttach attach) { Sources().push_back({name, attach}); }

TraceLine::TraceLine(TraceLog& log, std::string_view event) : log_(log) {
  json_["frame"] = log.frame();
  json_["t"] = Micro(log.engine().timeAsDouble());
  json_["event"] = std::string(event);
}

TraceLine::~TraceLine() { log_.Write(json_); }

TraceLine& TraceLine::Seconds(std::string_view name, double value) {
  json_[std::string(name)] = Micro(value);
  return *this;
}

TraceLog::TraceLog(platform::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

TraceLog::~TraceLog() { Detach(); }

void TraceLog::Attach() {
  if (attached_) return;
  attached_ = true;
  std::vector<Registered> sources = Sources();
  // Registration order across source files is not fixed, so sorting by name makes the listening
  // order repeatable.
  std::stable_sort(sources.begin(), sources.end(),
                   [](const Registered& a, const Registered& b) { return std::string_view(a.name) < b.name; });
  for (const Registered& s : sources) s.attach(*this);
}

void TraceLog::Detach() {
  // Last listener first, as they were stacked.
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
  // The undo steps use the key addresses, so the keys are freed only after those have run.
  undo_.clear();
  keys_.clear();
  attached_ = false;
  out_.flush();
}

// The line is built directly in the caller's object, never moved, so its destructor writes it
// once.
TraceLine TraceLog::Emit(std::string_view event) { return TraceLine(*this, event); }

int64_t TraceLog::frame() const {
  const uint64_t f = engine_.frameCount();
  // The engine counts frames run, so a count of 1 is frame 0.
  return f == 0 ? 0 : static_cast<int64_t>(f - 1);
}

int TraceLog::Born(const platform::GameObject& object, std::string_view type) {
  Life& life = lives_[object.instanceId()];
  life.id = nextId_++;
  life.type = std::string(type);
  return life.id;
}

int TraceLog::IdOf(const platform::GameObject& object) {
  auto it = lives_.find(object.instanceId());
  if (it != lives_.end()) return it->second.id;
  // The empty type makes TypeOf fall back to the object's name.
  return Born(object, "");
}

std::string TraceLog::TypeOf(const platform::GameObject& object) const {
  auto it = lives_.find(object.instanceId());
  if (it != lives_.end() && !it->second.type.empty()) return it->second.type;
  std::string name = object.name();
  constexpr std::string_view kClone = "(Clone)";
  // Strips repeated suffixes: "Rock(Clone)(Clone)" becomes "Rock".
  while (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
    name.resize(name.size() - kClone.size());
  return name;
}

void TraceLog::Write(const nlohmann::ordered_json& line) {
  // Replace, not throw, on bad UTF-8: a log line must never stop the game.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  out_ << text << '\n';
  // Whole lines at once, so that the log can be followed while the game runs.
  out_.flush();
  if (lineWatcher_) lineWatcher_(text);
}

const void* TraceLog::NextKey() {
  // Each byte has its own allocation, so its address stays unique and fixed while the vector
  // grows.
  keys_.push_back(std::make_unique<char>());
  return keys_.back().get();
}

}  // namespace tarnfell::qa
