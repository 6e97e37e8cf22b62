// kelto install-url-handler: register the game as the tarnfell:// handler.

#include "platform/net/deep_links.h"
#include "platform/resources/resources.h"
#include "tools/kelto/command.h"

namespace {

// Both strings are shared with the action because the parse fills them only after this lambda has
// returned.
const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  auto* sub = app.add_subcommand("install-url-handler",
                                 "Install the desktop entry that opens tarnfell:// links with the game");
  auto exec = std::make_shared<std::string>();
  auto folder = std::make_shared<std::string>();
  sub->add_option("--exec", *exec, "Path of the tarnfell program")->required();
  // Left out, the folder stays an empty string and is passed on as such to InstallUrlHandler.
  sub->add_option("--applications", *folder, "Applications folder (default: the user's)");
  commands.Run(sub, [exec, folder] {
    // The desktop entry is found through the program's resources, and --exec is handed on exactly
    // as typed. The returned path goes into the JSON answer.
    const auto file = platform::InstallUrlHandler(platform::Resources::Locate("desktop/tarnfell.desktop"), *exec,
                                                  *folder);
    return kelto::Print({{"installed", file.string()}});
  });
});

}  // namespace
