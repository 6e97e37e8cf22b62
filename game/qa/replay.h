#pragma once
// Recordings of a run (`--record FILE`) and their replay (`--replay FILE`).
//
// A recording is JSON lines: a header
//   {"replay": 1, "seed": S, "scene": "Main", "width": W, "height": H,
//    "settings": {...}, "tune": ["NAME.FIELD=VALUE", ...], "assets": "DIR"}
// then one line per frame, in order,
//   {"frame": N, "dt": SECONDS, "touches": [[ID, "began", X, Y], ...],
//    "screen": [W, H]}
// ("touches" only when a finger is on the screen, "screen" only when its size
// changed, "log" every kDigestFrames frames: the digest of the event log
// written before that frame began), and a last line
// {"end": {"frames": N, "t": SECONDS, "log": DIGEST}}. A touch is
// what the game read in that frame: the finger's id, its phase (began, moved,
// stationary, ended, canceled) and its position in screen pixels from the
// bottom left. Replaying feeds the same touches back through the same input
// queue, with the same seed, time steps, screen and starting settings.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/qa/log_digest.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace tarnfell::qa {

// How often a recording carries the event log's digest.
constexpr uint64_t kDigestFrames = 60;

class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReplayHeader {
  uint64_t seed = 1;
  std::string scene;
  int width = 0, height = 0;
  nlohmann::json settings = nlohmann::json::object();  // as SnapshotSettings gives it
  std::vector<std::string> tune;
  std::string assets;  // empty: the default asset folder
};

struct ReplayFrame {
  float dt = 0;
  std::vector<platform::Touch> touches;
  int width = 0, height = 0;  // 0: the screen kept its size
  std::string log;  // the event log's digest before this frame; empty when not recorded
};

struct ReplayEnd {
  uint64_t frames = 0;
  std::string t;    // game seconds at the end, as written ("%.6f")
  std::string log;  // the whole event log's digest; empty in older recordings
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  bool ended = false;  // the end line was there (the recording finished)
  ReplayEnd end;
};

// Writes the header at once and one line per frame from then on. Make it
// after the InputSystem, so that it reads each frame's finished touches.
class ReplayRecorder : public platform::EngineSystem {
 public:
  // With `digest` (the run's event log, fed by a TraceLog), the recording
  // carries its digests for the replay to check.
  ReplayRecorder(platform::Engine& engine, std::ostream& out, const ReplayHeader& header,
                 const LogDigest* digest = nullptr);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void FrameBegin() override;
  // Writes the end line; nothing more is recorded after it.
  void Finish();

 private:
  platform::Engine& engine_;
  std::ostream& out_;
  const LogDigest* digest_;
  int width_, height_;
  uint64_t frames_ = 0;
  bool finished_ = false;
};

// Throws ReplayError naming the line and what is wrong; the header is checked
// whole (types, and the settings against the game's table of keys and their
// ranges). A last line cut short (no newline, not JSON) is where the recording
// stopped: it reads as a recording without its end line.
Replay ReadReplay(std::istream& in, const std::string& name);
Replay LoadReplay(const std::filesystem::path& file);

// Compares the replay's event log with the recording's digests as it runs.
// Make it after the InputSystem, where the recorder was.
class ReplayCheck : public platform::EngineSystem {
 public:
  ReplayCheck(platform::Engine& engine, const Replay& replay, const LogDigest& digest);
  ~ReplayCheck() override;
  ReplayCheck(const ReplayCheck&) = delete;
  ReplayCheck& operator=(const ReplayCheck&) = delete;

  void FrameBegin() override;
  // After the last frame: empty when the game was the recorded one, else
  // "replay diverged at frame N: ..." or "recording ends without its end line".
  std::string Finish();

 private:
  platform::Engine& engine_;
  const Replay& replay_;
  const LogDigest& digest_;
  uint64_t frames_ = 0, matched_ = 0;
  std::string diverged_;
};

// Plays the recorded touches (and screen sizes) back, frame by frame.
class ReplayInput : public platform::InputSource {
 public:
  explicit ReplayInput(const Replay& replay) : replay_(replay) {}
  void Pump(platform::InputState& state, uint64_t frame) override;

 private:
  const Replay& replay_;
};

}  // namespace tarnfell::qa
