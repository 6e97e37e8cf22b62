#pragma once
// Tuning overrides from the command line: `--tune NAME.FIELD=VALUE` for a
// run, and `tarnfell tune --list [--scene S]`, which prints every tunable
// value of the scene data files with the overrides applied.

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnfell {

// Points the resources at `assets` (when given) and puts the overrides in
// force for the run. Returns why they were refused, naming the known names,
// fields or the kind of value expected.
std::optional<std::string> ApplyTuning(const std::string& assets, const std::vector<std::string>& tune);

// Adds the command to `app`; `run` is set to its action when it is chosen.
// `assets` and `tune` are the program's own options, used as well.
void AddTuneCommand(CLI::App& app, std::function<int()>& run, const std::string& assets,
                    const std::vector<std::string>& tune);

}  // namespace tarnfell
