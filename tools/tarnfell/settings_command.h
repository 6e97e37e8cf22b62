#pragma once
// `tarnfell settings list|get KEY|set KEY VALUE|reset [--data-dir DIR]`: the
// real settings store from the command line, typed by the game's table of
// keys. set and reset take the data folder's lock (they wait for no game);
// list and get only read, so they work beside a running game.

#include <CLI/CLI.hpp>

#include <functional>

namespace tarnfell {

// Adds the command to `app`; `run` is set to its action when it is chosen.
// `dataDir` is the program's own --data-dir, used when the command has none.
void AddSettingsCommand(CLI::App& app, std::function<int()>& run, const std::string& dataDir);

}  // namespace tarnfell
