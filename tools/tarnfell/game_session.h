#pragma once
// One run of the game as an object: Begin sets it up, Step runs one frame,
// End writes what the run was asked to write and reports. RunGame drives it
// to the end at once; a host that owns the loop (the browser's page) calls
// Step from its own frames.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "game/qa/autopilot.h"
#include "game/qa/replay.h"
#include "game/qa/trace.h"
#include "game/scenes/main/report.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/files/line_file.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/ui_input.h"
#include "platform/window/realtime_loop.h"
#include "platform/window/render_system.h"
#include "platform/window/window.h"
#include "tools/tarnfell/deep_link_start.h"
#include "tools/tarnfell/run_options.h"

namespace tarnfell {

// A fresh folder for a replay's settings, removed when the run ends.
class TempFolder {
 public:
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Make() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnfell-replay-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    return path_;
  }

 private:
  std::filesystem::path path_;
};

class GameSession {
 public:
  GameSession(RunOptions options, SceneRegistry registerScenes);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Set before Begin: where the event log goes when --trace names no file,
  // a fixed frame time for a windowed run (0: real time), and whether a
  // windowed run keeps quiet, no sound and no rumble (frames faster than real
  // time would garble both).
  std::ostream* traceSink = nullptr;
  float fixedStep = 0;
  bool quiet = false;

  // -1 when the run is ready for its frames, else the exit status.
  int Begin();
  // One frame; false once the run is over (then call End).
  bool Step();
  // The exit status.
  int End();

  // Whether the level of a "Main" run has ended and its end panel is ready.
  bool LevelEnded() const;

  RunOptions o;
  int ran = 0;
  std::optional<qa::Replay> replay;
  TempFolder replayFolder;
  std::optional<platform::ScriptedInput> script;
  platform::LineFile traceFile, recordFile;
  std::optional<DeepLinkStart> links;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::InputSystem> input;
  std::unique_ptr<platform::UiInput> ui;
  std::unique_ptr<platform::Window> window;
  std::optional<qa::ReplayInput> replayInput;
  std::optional<qa::Autopilot> pilot;
  // The event log's digest, for a recording to carry and a replay to check.
  qa::LogDigest digest;
  std::optional<qa::ReplayRecorder> recorder;
  std::optional<qa::ReplayCheck> check;
  std::optional<qa::TraceLog> trace;
  std::unique_ptr<platform::AudioSystem> audio;
  std::unique_ptr<platform::RenderSystem> render;
  std::optional<MainSceneWatch> watch;
  std::optional<platform::RealtimeFrames> realtime;

 private:
  SceneRegistry registerScenes_;
  bool untilEnd_ = false;
  bool capped_ = false;
  size_t replayFrame_ = 0;
};

}  // namespace tarnfell
