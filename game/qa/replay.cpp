/*
 * Writes a run's touches, time steps and screen sizes as JSON lines, reads them back with checks,
 * and feeds them to the input queue again. ReplayRecorder writes the header when it is made, a
 * line at each FrameBegin and the end line in Finish. ReadReplay insists on frames numbered
 * without a gap, so a frame's number is its place in Replay::frames, where ReplayInput::Pump looks
 * it up. Pump applies the screen sizes and touches; the header and time steps are only parsed
 * here.
 */
#include "game/qa/replay.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/input/screen.h"

namespace tarnfell::qa {
namespace {

using platform::TouchPhase;

// Indexed by TouchPhase when writing and cast back to it when reading, so the order must be the
// enum's. A phase added here also needs the 5 in ReadReplay's search raised.
constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};

// Nine significant digits give a float back exactly.
std::string Exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

[[noreturn]] void Fail(const std::string& name, size_t line, const std::string& what) {
  throw ReplayError(name + ":" + std::to_string(line) + ": " + what);
}

float Number(const nlohmann::json& j, const std::string& name, size_t line, const char* what) {
  if (!j.is_number()) Fail(name, line, std::string(what) + " must be a number");
  const double v = j.get<double>();
  if (!std::isfinite(v)) Fail(name, line, std::string(what) + " must be finite");
  return static_cast<float>(v);
}

int ScreenSide(const nlohmann::json& j, const std::string& name, size_t line) {
  if (!j.is_number_integer() || j.get<int64_t>() < 1 || j.get<int64_t>() > 16384)
    Fail(name, line, "a screen size must be a whole number of pixels from 1 to 16384");
  return j.get<int>();
}

}  // namespace

// The engine and the stream are kept by reference and used again in the destructor, so both must
// outlive the recorder. width_ and height_ start from the header, so the first frame gets a
// "screen" only if the size differs from it.
ReplayRecorder::ReplayRecorder(platform::Engine& engine, std::ostream& out, const ReplayHeader& header)
    : engine_(engine), out_(out), width_(header.width), height_(header.height) {
  nlohmann::ordered_json h;
  h["replay"] = 1;
  h["seed"] = header.seed;
  h["scene"] = header.scene;
  h["width"] = header.width;
  h["height"] = header.height;
  h["settings"] = header.settings.is_null() ? nlohmann::json::object() : header.settings;
  h["tune"] = header.tune;
  if (!header.assets.empty()) h["assets"] = header.assets;
  // Without an indent the header stays on one line, as ReadReplay needs it. The replace handler
  // writes U+FFFD for bytes that are not UTF-8, where the default would throw.
  out_ << h.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  engine_.AddSystem(this);
}

ReplayRecorder::~ReplayRecorder() {
  Finish();
  engine_.RemoveSystem(this);
}

void ReplayRecorder::FrameBegin() {
  if (finished_) return;
  // frames_ numbers the lines from 0 and, once raised, is the count for the end line: after frames
  // 0 to 99 it stands at 100.
  std::string line = "{\"frame\": " + std::to_string(frames_++) + ", \"dt\": " + Exact(engine_.unscaledDeltaTime());
  const int w = platform::Screen::width(), h = platform::Screen::height();
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    line += ", \"screen\": [" + std::to_string(w) + ", " + std::to_string(h) + "]";
  }
  const int n = platform::Input::touchCount();
  if (n > 0) {
    line += ", \"touches\": [";
    for (int i = 0; i < n; ++i) {
      const platform::Touch t = platform::Input::GetTouch(i);
      if (i) line += ", ";
      line.append("[").append(std::to_string(t.fingerId)).append(", \"");
      line.append(kPhases[static_cast<int>(t.phase)]).append("\", ").append(Exact(t.position.x));
      line.append(", ").append(Exact(t.position.y)).append("]");
    }
    line += "]";
  }
  line += "}\n";
  out_ << line;
}

void ReplayRecorder::Finish() {
  // The destructor calls this again after an explicit Finish; the flag keeps the end line from
  // being written twice.
  if (finished_) return;
  finished_ = true;
  char t[32];
  std::snprintf(t, sizeof t, "%.6f", engine_.timeAsDouble());
  out_ << "{\"end\": {\"frames\": " << frames_ << ", \"t\": " << t << "}}\n";
  out_.flush();
}

Replay ReadReplay(std::istream& in, const std::string& name) {
  Replay r;
  std::string text;
  size_t line = 0;
  bool header = false;
  while (std::getline(in, text)) {
    ++line;
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (r.ended) Fail(name, line, "nothing may follow the end line");
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      Fail(name, line, std::string("not JSON: ") + e.what());
    }
    if (!j.is_object()) Fail(name, line, "each line must be a JSON object");
    if (!header) {
      if (j.value("replay", 0) != 1) Fail(name, line, "not a recording (the first line has no \"replay\": 1)");
      // at and get throw the JSON library's own exceptions, which are turned into a ReplayError
      // with the line number. What ScreenSide and Fail throw is not of that family and passes
      // through unchanged.
      try {
        r.header.seed = j.at("seed").get<uint64_t>();
        r.header.scene = j.at("scene").get<std::string>();
        r.header.width = ScreenSide(j.at("width"), name, line);
        r.header.height = ScreenSide(j.at("height"), name, line);
        if (j.contains("settings")) r.header.settings = j.at("settings");
        if (!r.header.settings.is_object()) Fail(name, line, "\"settings\" must be an object");
        if (j.contains("tune")) r.header.tune = j.at("tune").get<std::vector<std::string>>();
        if (j.contains("assets")) r.header.assets = j.at("assets").get<std::string>();
      } catch (const nlohmann::json::exception& e) {
        Fail(name, line, std::string("bad header: ") + e.what());
      }
      header = true;
      continue;
    }
    // Only the key counts: the frame count and time it holds are not compared with what was read.
    if (j.contains("end")) {
      r.ended = true;
      continue;
    }
    auto f = j.find("frame");
    // With three frames read, only number 3 will do: a gap, a repeat or a swap ends the reading.
    if (f == j.end() || !f->is_number_integer() || f->get<int64_t>() != static_cast<int64_t>(r.frames.size()))
      Fail(name, line, "expected frame " + std::to_string(r.frames.size()));
    ReplayFrame frame;
    auto dt = j.find("dt");
    if (dt == j.end()) Fail(name, line, "no \"dt\"");
    frame.dt = Number(*dt, name, line, "\"dt\"");
    if (frame.dt < 0) Fail(name, line, "\"dt\" must not be negative");
    if (auto s = j.find("screen"); s != j.end()) {
      if (!s->is_array() || s->size() != 2) Fail(name, line, "\"screen\" must be [width, height]");
      frame.width = ScreenSide((*s)[0], name, line);
      frame.height = ScreenSide((*s)[1], name, line);
    }
    if (auto ts = j.find("touches"); ts != j.end()) {
      if (!ts->is_array()) Fail(name, line, "\"touches\" must be a list");
      for (const auto& t : *ts) {
        if (!t.is_array() || t.size() != 4 || !t[0].is_number_integer() || !t[1].is_string())
          Fail(name, line, "a touch is [id, phase, x, y]");
        platform::Touch touch;
        touch.fingerId = t[0].get<int>();
        const std::string phase = t[1].get<std::string>();
        int p = 0;
        while (p < 5 && phase != kPhases[p]) ++p;
        if (p == 5) Fail(name, line, "unknown touch phase \"" + phase + "\"");
        touch.phase = static_cast<TouchPhase>(p);
        touch.position = {Number(t[2], name, line, "x"), Number(t[3], name, line, "y")};
        frame.touches.push_back(touch);
      }
    }
    r.frames.push_back(std::move(frame));
  }
  // A recording cut off before its end line is still returned, with ended left false; this refuses
  // input that has no header at all.
  if (!header) throw ReplayError(name + ": empty, not a recording");
  return r;
}

Replay LoadReplay(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ReplayError(file.string() + ": cannot be read");
  return ReadReplay(in, file.string());
}

void ReplayInput::Pump(platform::InputState& state, uint64_t frame) {
  // The engine counts from 1 and the recording from 0, so frame 1 plays frames[0]. Past the last
  // recorded frame nothing more is fed.
  if (frame == 0 || frame > replay_.frames.size()) return;
  const ReplayFrame& f = replay_.frames[frame - 1];
  if (f.width > 0) platform::Screen::SetSize(f.width, f.height);
  bool cancel = false;
  // Each recorded phase is brought about by the sample that caused it.
  for (const platform::Touch& t : f.touches) {
    switch (t.phase) {
      case TouchPhase::Began: state.PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: state.PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: state.PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled:
        // CancelAll takes no finger or position, so the finger is first moved to where it was
        // recorded. The cancel itself waits until after the loop, so that the frame's other
        // touches are fed before it.
        state.PointerMove(t.fingerId, t.position);
        cancel = true;
        break;
    }
  }
  if (cancel) state.CancelAll();
}

}  // namespace tarnfell::qa
