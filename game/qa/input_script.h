#pragma once
// Scripted input (`tarnfell --input FILE`): finger 0 played from JSON lines
//   {"frame": N, "x": X, "y": Y, "down": true|false}
// N counts frames as the event log does (0 is the run's first frame, across
// scene loads); X and Y are screen pixels from the bottom left. The finger
// keeps its last state until the next line; a new position while it stays
// down is a move. Lines come in frame order; several may share a frame.

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/input/scripted_input.h"

namespace tarnfell::qa {

// Names the file, the line and what was wrong with it.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole script; `name` is used in errors. Throws InputScriptError.
platform::ScriptedInput ReadInputScript(std::istream& in, std::string_view name);
platform::ScriptedInput LoadInputScript(const std::filesystem::path& file);

}  // namespace tarnfell::qa
