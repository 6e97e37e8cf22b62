// kelto: the Kelto SDK's own command-line program, for checking a
// deployment: player addresses, DNA decoding, token checks and the login.

#include <iostream>

#include "platform/log/log.h"
#include "platform/settings/data_folder.h"
#include "platform/web/web_request.h"
#include "sdk/services_env.h"
#include "tools/kelto/command.h"

int main(int argc, char** argv) {
  CLI::App app{"kelto: check a Kelto deployment from the command line"};
  app.require_subcommand(1);
  std::string config, dataDir;
  app.add_option("--config", config, "Kelto config file (JSON); else $KELTO_CONFIG, else the user's config folder");
  app.add_option("--data-dir", dataDir, "Folder of the settings store and the device key");
  kelto::Commands commands;
  // Each command file fills this list from a static initialiser, so it is complete before main
  // starts; a registration adds its subcommands to the app and stores their actions in commands.
  for (const auto& registration : kelto::Registrations()) registration(app, commands);
  CLI11_PARSE(app, argc, argv);

  // Log lines go to stderr; stdout carries only the JSON answer.
  platform::Log::SetStderrLevel(platform::LogLevel::Warning);
  std::string name;
  try {
    if (!dataDir.empty()) platform::SetDataFolder(dataDir);
    KeltoConsts::ServicesEnv::Load(config);
    // These defaults come from the config, so they can only be set after Load and must be in place
    // before an action starts a request.
    platform::WebRequest::SetDefaultTimeout(KeltoConsts::ServicesEnv::RequestTimeoutSeconds);
    platform::WebRequest::SetDefaultMaxResponseBytes(KeltoConsts::ServicesEnv::MaxResponseBytes);
    for (const auto& entry : commands.entries()) {
      if (!entry.sub->parsed()) continue;
      name = entry.sub->get_name();
      // Builds the full command name from the inside out: for "token verify" it starts as "verify"
      // and gains "token " in front. Stopping at &app keeps the program's own name out.
      for (auto* parent = entry.sub->get_parent(); parent && parent != &app; parent = parent->get_parent())
        name = parent->get_name() + " " + name;
      return entry.action();
    }
    std::cerr << "kelto: no command given; see --help\n";
    return 2;
  } catch (const kelto::Failure& f) {
    // The name is still empty when the data folder or config failed, before a command was picked.
    std::cerr << "kelto: " << (name.empty() ? "" : name + ": ") << f.what() << "\n";
    return f.status();
  } catch (const std::exception& e) {
    std::cerr << "kelto: " << (name.empty() ? "" : name + ": ") << e.what() << "\n";
    return 1;
  }
}
