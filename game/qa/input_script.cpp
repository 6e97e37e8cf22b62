/*
 * Turns JSON lines that state where finger 0 is and whether it is down into the changes between
 * them, as Down, Move and Up events of a ScriptedInput. LoadInputScript opens the file and
 * ReadInputScript does the work, carrying the frame, position and down flag over from one line to
 * the next. A bad line goes to Fail, which throws with the name and line number, so no partial
 * script is returned.
 */
#include "game/qa/input_script.h"

#include <cmath>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

namespace tarnfell::qa {
namespace {

[[noreturn]] void Fail(std::string_view name, size_t line, const std::string& what) {
  throw InputScriptError(std::string(name) + ":" + std::to_string(line) + ": " + what);
}

float Coordinate(const nlohmann::json& j, const char* key, std::string_view name, size_t line) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) Fail(name, line, std::string("\"") + key + "\" must be a number");
  const double v = it->get<double>();
  // Up to 1e7 a float still holds every whole number exactly, so whole pixels survive the
  // narrowing below.
  if (!std::isfinite(v) || std::abs(v) > 1e7) Fail(name, line, std::string("\"") + key + "\" is out of range");
  return static_cast<float>(v);
}

}  // namespace

platform::ScriptedInput ReadInputScript(std::istream& in, std::string_view name) {
  platform::ScriptedInput script;
  bool down = false;
  platform::Vec2 last{0, 0};
  int64_t lastFrame = 0;
  std::string text;
  size_t line = 0;
  while (std::getline(in, text)) {
    ++line;
    // Blank lines are skipped but counted, so an error gives the line's true place in the file.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      Fail(name, line, std::string("not JSON: ") + e.what());
    }
    if (!j.is_object()) Fail(name, line, "each line must be a JSON object");
    auto f = j.find("frame");
    if (f == j.end() || !f->is_number_integer() || f->get<int64_t>() < 0)
      Fail(name, line, "\"frame\" must be a whole number from 0");
    const int64_t frame = f->get<int64_t>();
    if (frame < lastFrame)
      Fail(name, line, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
    if (frame > std::numeric_limits<int32_t>::max()) Fail(name, line, "\"frame\" is out of range");
    auto d = j.find("down");
    if (d == j.end() || !d->is_boolean()) Fail(name, line, "\"down\" must be true or false");
    const platform::Vec2 p{Coordinate(j, "x", name, line), Coordinate(j, "y", name, line)};
    lastFrame = frame;
    // The engine counts its first frame as 1; the script, as the log, from 0.
    const auto at = static_cast<uint64_t>(frame) + 1;
    const bool nowDown = d->get<bool>();
    // Only changes become events. Lines for frames 0, 3 and 5 saying down at (10, 10), down at
    // (20, 10) and up at (20, 10) give Down at 1, Move at 4 and Up at 6. A line that repeats the
    // last state, or moves a lifted finger, gives none.
    if (nowDown && !down) {
      script.Down(at, p);
    } else if (nowDown && p != last) {
      script.Move(at, p);
    } else if (!nowDown && down) {
      script.Up(at, p);
    }
    down = nowDown;
    last = p;
  }
  return script;
}

platform::ScriptedInput LoadInputScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw InputScriptError(file.string() + ": cannot be read");
  return ReadInputScript(in, file.string());
}

}  // namespace tarnfell::qa
