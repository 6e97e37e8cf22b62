/*
 * Records a run as JSON lines, reads such a file back with strict checks, and plays it again while
 * comparing the two runs. The recorder adds one line at each FrameBegin, and ReadReplay turns
 * those lines into a Replay whose vector index is the frame number. ReplayInput feeds each frame's
 * touches to the input queue; ReplayCheck compares log digests along the way, then the frame
 * count, game time and last digest in Finish. Both keep a reference to the Replay, so it must
 * outlive them. Writer and reader share kPhases and Seconds6, and a format change on one side
 * needs the other.
 */
#include "game/qa/replay.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "game/qa/settings_keys.h"
#include "platform/input/screen.h"

namespace tarnfell::qa {
namespace {

using platform::TouchPhase;

// The order must be that of platform::TouchPhase: the recorder indexes this table with the phase,
// and ReadReplay casts the index it finds back to a phase.
constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};

// Nine significant digits give a float back exactly.
std::string Exact(float v) {
  char buf[32];
  // A step of 1/60 s is written as 0.0166666675; with six digits, 0.0166667, it would read back as
  // a different float and the replay's clock would drift from the recorded one.
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Callers use the value they have just tested straight after this call, so it must not return.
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
  // The range is tested on 64 bits before narrowing to int, so a huge number cannot wrap into
  // range. 1280.0 is refused too, since JSON holds it as a float.
  if (!j.is_number_integer() || j.get<int64_t>() < 1 || j.get<int64_t>() > 16384)
    Fail(name, line, "a screen size must be a whole number of pixels from 1 to 16384");
  return j.get<int>();
}

// The recorder writes the end time with this and ReplayCheck compares through it as text, so two
// runs agree when their times round to the same microsecond.
std::string Seconds6(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", t);
  return buf;
}

bool IsDigest(const nlohmann::json& j) {
  if (!j.is_string() || j.get_ref<const std::string&>().size() != 16) return false;
  // Capitals are refused because digests are compared as strings with Hex(), which writes lower
  // case; a capital digit could not match.
  for (const char c : j.get_ref<const std::string&>())
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The recorded progress, checked whole before anything is written from it.
void CheckSettings(const nlohmann::json& settings, const std::string& name, size_t line) {
  if (!settings.is_object()) Fail(name, line, "\"settings\" must be an object of key: value");
  for (const auto& [key, value] : settings.items()) {
    const SettingKey* k = FindSettingKey(key);
    const std::string where = "settings \"" + key + "\": ";
    // A sealed key gets the same answer as an unknown one, so a recording cannot set it.
    if (!k || k->sealed) Fail(name, line, where + "not a settings key the game uses");
    switch (k->type) {
      case SettingType::Int: {
        if (!value.is_number_integer()) Fail(name, line, where + "must be a whole number, not " + value.dump());
        // The parser stores large positive numbers as unsigned. Read as int64_t,
        // 18446744073709551615 would become -1 and could pass a range that allows negatives;
        // taking INT64_MAX instead keeps it a large number for the range test.
        const bool unsignedBig = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
        const int64_t v = unsignedBig ? INT64_MAX : value.get<int64_t>();
        if (v < k->minInt || v > k->maxInt)
          Fail(name, line, where + value.dump() + " is out of range [" + std::to_string(k->minInt) + ", " +
                               std::to_string(k->maxInt) + "]");
        break;
      }
      case SettingType::Float:
        if (!value.is_number() || !std::isfinite(value.get<double>()))
          Fail(name, line, where + "must be a number, not " + value.dump());
        break;
      case SettingType::String:
        if (!value.is_string()) Fail(name, line, where + "must be a string, not " + value.dump());
        break;
    }
  }
}

}  // namespace

// The size starts as the header's, so the first frame carries a "screen" only if the window
// already differs. The stream, engine and digest must outlive the recorder, whose destructor may
// still write the end line from them.
ReplayRecorder::ReplayRecorder(platform::Engine& engine, std::ostream& out, const ReplayHeader& header,
                               const LogDigest* digest)
    : engine_(engine), out_(out), digest_(digest), width_(header.width), height_(header.height) {
  nlohmann::ordered_json h;
  h["replay"] = 1;
  h["seed"] = header.seed;
  h["scene"] = header.scene;
  h["width"] = header.width;
  h["height"] = header.height;
  // CheckSettings refuses anything but an object, so null settings are written as {}.
  h["settings"] = header.settings.is_null() ? nlohmann::json::object() : header.settings;
  h["tune"] = header.tune;
  if (!header.assets.empty()) h["assets"] = header.assets;
  // Written without indentation because the reader takes one JSON value per line. Bytes that are
  // not UTF-8, as a path may hold, are replaced; the default handler would throw.
  out_ << h.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  engine_.AddSystem(this);
}

ReplayRecorder::~ReplayRecorder() {
  Finish();
  engine_.RemoveSystem(this);
}

void ReplayRecorder::FrameBegin() {
  if (finished_) return;
  // The number written is the count before this frame, so lines run 0, 1, 2 without gaps, as
  // ReadReplay demands.
  const uint64_t frame = frames_++;
  std::string line = "{\"frame\": " + std::to_string(frame) + ", \"dt\": " + Exact(engine_.unscaledDeltaTime());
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
  // Taken as the frame begins, the digest at frame 60 covers the log of frames 0 to 59. Frame 0
  // has nothing before it to cover and gets none.
  if (digest_ && frame > 0 && frame % kDigestFrames == 0) line += ", \"log\": \"" + digest_->Hex() + "\"";
  line += "}\n";
  out_ << line;
}

void ReplayRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  out_ << "{\"end\": {\"frames\": " << frames_ << ", \"t\": " << Seconds6(engine_.timeAsDouble());
  if (digest_) out_ << ", \"log\": \"" << digest_->Hex() << "\"";
  out_ << "}}\n";
  out_.flush();
}

Replay ReadReplay(std::istream& in, const std::string& name) {
  Replay r;
  std::string text;
  size_t line = 0;
  bool header = false;
  while (std::getline(in, text)) {
    ++line;
    // Blank lines are skipped after being counted, so error messages still give the file's own
    // line numbers. They are also allowed after the end line.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (r.ended) Fail(name, line, "nothing may follow the end line");
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      // The recording stopped in the middle of its last line.
      if (header && in.eof()) break;
      // getline sets eof only when it meets no newline, so a broken line that ends in a newline is
      // an error wherever it stands, and so is a broken header.
      Fail(name, line, std::string("not JSON: ") + e.what());
    }
    if (!j.is_object()) Fail(name, line, "each line must be a JSON object");
    if (!header) {
      if (j.value("replay", 0) != 1) Fail(name, line, "not a recording (the first line has no \"replay\": 1)");
      // A key that at() misses or a type that get() refuses is caught below and given its line
      // number. Fail throws a ReplayError, which is no JSON exception and passes through with its
      // own message.
      try {
        const nlohmann::json& seed = j.at("seed");
        // The parser marks whole numbers from 0 up as unsigned, so this one test refuses -1, 1.5
        // and strings.
        if (!seed.is_number_unsigned()) Fail(name, line, "bad header: \"seed\" must be a whole number 0 or more");
        r.header.seed = seed.get<uint64_t>();
        const nlohmann::json& scene = j.at("scene");
        if (!scene.is_string() || scene.get_ref<const std::string&>().empty())
          Fail(name, line, "bad header: \"scene\" must be a scene's name");
        r.header.scene = scene.get<std::string>();
        r.header.width = ScreenSide(j.at("width"), name, line);
        r.header.height = ScreenSide(j.at("height"), name, line);
        if (j.contains("settings")) r.header.settings = j.at("settings");
        CheckSettings(r.header.settings, name, line);
        if (j.contains("tune")) r.header.tune = j.at("tune").get<std::vector<std::string>>();
        if (j.contains("assets")) r.header.assets = j.at("assets").get<std::string>();
      } catch (const nlohmann::json::exception& e) {
        Fail(name, line, std::string("bad header: ") + e.what());
      }
      header = true;
      continue;
    }
    if (auto e = j.find("end"); e != j.end()) {
      // When "end" is not an object both iterators are mere placeholders; the test below checks
      // is_object() first and so never dereferences them.
      const auto frames = e->is_object() ? e->find("frames") : e->end();
      const auto t = e->is_object() ? e->find("t") : e->end();
      if (!e->is_object() || frames == e->end() || !frames->is_number_unsigned() || t == e->end() || !t->is_number())
        Fail(name, line, "the end line is {\"end\": {\"frames\": N, \"t\": SECONDS, \"log\": DIGEST}}");
      r.end.frames = frames->get<uint64_t>();
      r.end.t = Seconds6(t->get<double>());
      if (auto log = e->find("log"); log != e->end()) {
        if (!IsDigest(*log)) Fail(name, line, "\"log\" must be 16 hexadecimal digits");
        r.end.log = log->get<std::string>();
      }
      r.ended = true;
      continue;
    }
    auto f = j.find("frame");
    // This keeps a frame's number equal to its index in r.frames, on which ReplayInput and
    // ReplayCheck rely. A missing, repeated or swapped line stops the reading here.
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
    if (auto log = j.find("log"); log != j.end()) {
      if (!IsDigest(*log)) Fail(name, line, "\"log\" must be 16 hexadecimal digits");
      frame.log = log->get<std::string>();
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
  if (!header) throw ReplayError(name + ": empty, not a recording");
  return r;
}

Replay LoadReplay(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ReplayError(file.string() + ": cannot be read");
  return ReadReplay(in, file.string());
}

ReplayCheck::ReplayCheck(platform::Engine& engine, const Replay& replay, const LogDigest& digest)
    : engine_(engine), replay_(replay), digest_(digest) {
  engine_.AddSystem(this);
}

ReplayCheck::~ReplayCheck() { engine_.RemoveSystem(this); }

void ReplayCheck::FrameBegin() {
  // Counted before the early return, since Finish needs the total even after a divergence or when
  // the game runs past the recording.
  const uint64_t frame = frames_++;
  if (!diverged_.empty() || frame >= replay_.frames.size()) return;
  const std::string& recorded = replay_.frames[frame].log;
  if (recorded.empty()) return;
  if (recorded == digest_.Hex()) {
    // From here on only frames from this one are in doubt, as the digest covers all before it.
    matched_ = frame;
    return;
  }
  // The digest tells a stretch, not the exact frame. If 60 matched and 120 does not, this reports
  // frame 119 and the log of frames 60 to 119. Later digests are not compared, because a running
  // digest carries the difference along.
  diverged_ = "replay diverged at frame " + std::to_string(frame - 1) + ": the event log of frames " +
              std::to_string(matched_) + " to " + std::to_string(frame - 1) + " differs from the recording's";
}

std::string ReplayCheck::Finish() {
  // The earliest finding wins: a divergence seen during the run, then a missing end line, then the
  // first of frame count, time and digest to differ.
  if (!diverged_.empty()) return diverged_;
  if (!replay_.ended) return "recording ends without its end line";
  const ReplayEnd& end = replay_.end;
  const std::string t = Seconds6(engine_.timeAsDouble());
  std::string differs;
  if (end.frames != frames_)
    differs = std::to_string(frames_) + " frames run, the end line says " + std::to_string(end.frames);
  else if (end.t != t)
    differs = "the game time is " + t + " s, the end line says " + end.t;
  else if (!end.log.empty() && end.log != digest_.Hex())
    differs = "the event log of frames " + std::to_string(matched_) + " to the end differs from the recording's";
  if (differs.empty()) return {};
  // After 300 frames the last is 299; the test for zero keeps the unsigned subtraction from
  // wrapping.
  return "replay diverged at frame " + std::to_string(frames_ == 0 ? 0 : frames_ - 1) + ": " + differs;
}

void ReplayInput::Pump(platform::InputState& state, uint64_t frame) {
  // Pump's first played frame is 1 while recorded frames start at 0, so frame 1 plays frames[0].
  // Past the last recorded frame nothing is fed.
  if (frame == 0 || frame > replay_.frames.size()) return;
  const ReplayFrame& f = replay_.frames[frame - 1];
  // Set before the touches, whose positions were recorded on a screen of this size.
  if (f.width > 0) platform::Screen::SetSize(f.width, f.height);
  bool cancel = false;
  // Each recorded phase is brought about by the sample that caused it.
  for (const platform::Touch& t : f.touches) {
    switch (t.phase) {
      case TouchPhase::Began: state.PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: state.PointerMove(t.fingerId, t.position); break;
      // No sample is sent for a finger that did not move.
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: state.PointerUp(t.fingerId, t.position); break;
      case TouchPhase::Canceled:
        state.PointerMove(t.fingerId, t.position);
        cancel = true;
        break;
    }
  }
  // CancelAll takes no positions, so the canceled fingers are first moved to theirs, and one call
  // after the loop serves them all.
  if (cancel) state.CancelAll();
}

}  // namespace tarnfell::qa
