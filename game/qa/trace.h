#pragma once
// The event log (`tarnfell --trace FILE`): one JSON object per line, each
// with "frame" (counted from 0, the run's first frame, across scene loads),
// "t" (game seconds since the run began) and "event", then the event's own
// fields. docs/qa-tools.md lists every event and field.
//
// The log listens to the static events the game already raises (the ones
// the HUD listens to); it never calls game code. Each area writes its own
// events in its own file, game/qa/trace_<area>.cpp, as a trace source:
//
//   #include "game/qa/trace.h"
//   #include "game/player/player.h"
//
//   TARNFELL_TRACE_SOURCE(Player) {
//     log.Listen(Player::OnCombo, [&log](int count, float shootTime) {
//       log.Emit("combo").Field("count", count).Field("shoot_time", shootTime);
//     });
//   }
//
// A source's body runs when a log starts (before the first scene loads), with
// `log` the TraceLog; every Listen is undone when the log stops. Sources
// attach in the order of their names. The folder's CMakeLists picks up every
// trace_*.cpp by itself.
//
// Ids: an object's id is unique in the run and the same in every event about
// one life of it. The event that begins a life (a spawn, a missile fired, a
// power-up appearing, a pooled copy taken again) calls Born(); every later
// event about it calls IdOf().

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/qa/shortest_float.h"
#include "platform/engine/engine.h"

namespace tarnfell::qa {

class TraceLog;


// One line being built; written when it goes out of scope.
class TraceLine {
 public:
  TraceLine(TraceLine&&) = delete;
  ~TraceLine();

  template <class T>
  TraceLine& Field(std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, float>)
      json_[std::string(name)] = ShortestFloat(value);
    else
      json_[std::string(name)] = value;
    return *this;
  }
  // Seconds or other float figures, rounded to microseconds so that lines
  // read cleanly and compare exactly.
  TraceLine& Seconds(std::string_view name, double value);

 private:
  friend class TraceLog;
  TraceLine(TraceLog& log, std::string_view event);
  TraceLog& log_;
  nlohmann::ordered_json json_;
};

class TraceLog {
 public:
  // Writes to `out`, which must outlive the log. Attach() starts listening.
  TraceLog(platform::Engine& engine, std::ostream& out);
  ~TraceLog();
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Runs every registered source; call once, before the first scene loads.
  void Attach();
  // Undoes every Listen (also done on destruction) and flushes.
  void Detach();

  // A line for `event` with its frame and time; add fields, it is written at
  // the end of the statement.
  TraceLine Emit(std::string_view event);

  // ---- Ids ----
  // Begins a new life of `object` (its spawn, firing, appearance or reuse
  // from a pool): a fresh id, remembered with `type` until the next Born.
  int Born(const platform::GameObject& object, std::string_view type);
  // The id of the object's current life; a fresh one if it was never born.
  int IdOf(const platform::GameObject& object);
  // The type given at its last Born; else its name without "(Clone)".
  std::string TypeOf(const platform::GameObject& object) const;

  // ---- Listening ----
  // Adds `handler` to `event` until the log detaches; the event must outlive
  // the log (static events and the engine's do). Handlers must not throw: a
  // throwing handler would stop the game's own raise.
  template <class... A, class F>
  void Listen(platform::Event<A...>& event, F handler) {
    const void* key = NextKey();
    event.Add(key, std::function<void(A...)>(std::move(handler)));
    undo_.push_back([&event, key] { event.Remove(key); });
  }
  // Runs `undo` when the log detaches (for hooks other than events).
  void OnDetach(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
  // Called with each line's text (without its newline) as it is written.
  void OnLine(std::function<void(const std::string&)> watcher) { lineWatcher_ = std::move(watcher); }

  platform::Engine& engine() const { return engine_; }
  // The frame as the log counts it: 0 for the run's first frame (and before
  // it), then one more per frame.
  int64_t frame() const;

  // Remembered by sources between events (the level being played, ...).
  std::unordered_map<std::string, nlohmann::json>& notes() { return notes_; }

 private:
  friend class TraceLine;
  void Write(const nlohmann::ordered_json& line);
  const void* NextKey();

  struct Life {
    int id;
    std::string type;
  };
  platform::Engine& engine_;
  std::ostream& out_;
  bool attached_ = false;
  int nextId_ = 1;
  std::vector<std::function<void()>> undo_;
  std::vector<std::unique_ptr<char>> keys_;  // one address per Listen, its event key
  std::unordered_map<uint64_t, Life> lives_;  // by object instance id
  std::unordered_map<std::string, nlohmann::json> notes_;
  std::function<void(const std::string&)> lineWatcher_;
};

// A source of trace events, registered at program start (see the macro).
using TraceAttach = void (*)(TraceLog& log);
struct TraceSource {
  TraceSource(const char* name, TraceAttach attach);
};

}  // namespace tarnfell::qa

// Defines a trace source named NAME; the body that follows gets `log`.
#define TARNFELL_TRACE_SOURCE(NAME)                                                   \
  static void TarnfellTraceAttach_##NAME(::tarnfell::qa::TraceLog& log);              \
  static const ::tarnfell::qa::TraceSource tarnfellTraceSource_##NAME{                \
      #NAME, &TarnfellTraceAttach_##NAME};                                            \
  static void TarnfellTraceAttach_##NAME([[maybe_unused]] ::tarnfell::qa::TraceLog& log)
