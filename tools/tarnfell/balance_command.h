#pragma once
// `tarnfell balance [--levels A-B] [--runs N] [--jobs J] [--json] [--svg FILE]`:
// plays each level N times (seeds 1..N) with the autopilot, headless, in J
// parallel processes of this program, and reports per level the win rate,
// the mean duration, life left, reward and kills.

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tarnfell {

// `assets` and `tune` are the program's own options, passed to every run.
void AddBalanceCommand(CLI::App& app, std::function<int()>& run, const std::string& assets,
                       const std::vector<std::string>& tune);

}  // namespace tarnfell
