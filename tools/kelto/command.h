#pragma once
// kelto's command registry. Each command lives in its own source file and
// registers itself at start-up:
//
//   const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
//     auto* sub = app.add_subcommand("address", "Print the player address of a public key");
//     auto key = std::make_shared<std::string>();
//     sub->add_option("PUBLIC_KEY_HEX", *key)->required();
//     commands.Run(sub, [key] { return kelto::Print({{"address", ...}}); });
//   });
//
// A command's action runs after the global options (--config, --data-dir)
// have been applied. It prints JSON on stdout and returns the exit status;
// it reports a fault by throwing kelto::Failure (or any std::exception),
// which main writes to stderr as "kelto: <command>: <what>" with status 1.

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelto {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& what, int status = 1) : std::runtime_error(what), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

class Commands {
 public:
  using Action = std::function<int()>;
  // `action` runs when `sub` is the subcommand given on the command line.
  void Run(CLI::App* sub, Action action) { actions_.push_back({sub, std::move(action)}); }

  struct Entry {
    CLI::App* sub;
    Action action;
  };
  const std::vector<Entry>& entries() const { return actions_; }

 private:
  std::vector<Entry> actions_;
};

using Registration = std::function<void(CLI::App&, Commands&)>;
// Returns true so that it can initialise a namespace-scope constant.
bool RegisterCommand(Registration registration);
const std::vector<Registration>& Registrations();

// Writes `value` as JSON on stdout (one line, a newline after) and returns 0.
int Print(const nlohmann::ordered_json& value);

}  // namespace kelto
