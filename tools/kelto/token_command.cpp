// kelto token verify TOKEN

#include "platform/engine/engine.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"
#include "tools/kelto/asset_command_support.h"
#include "tools/kelto/command.h"
#include "tools/kelto/user_json.h"

namespace {

const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  auto* token = app.add_subcommand("token", "Id token checks");
  token->require_subcommand(1);
  auto* verify = token->add_subcommand("verify", "Check an id token against the issuer's keys and print its user");
  // Shared, because the parser writes the text and the action reads it only after this
  // registration function has returned.
  auto text = std::make_shared<std::string>();
  verify->add_option("TOKEN", *text, "The id token (a JWT)")->required();
  commands.Run(verify, [text] {
    platform::Engine engine;
    KeltoServices::KeltoCore core("KeltoDemo");
    bool answered = false;
    std::optional<KeltoEntities::KeltoUser> user;
    std::string why;
    core.authHandle().CheckToken(*text, [&](std::optional<KeltoEntities::KeltoUser> u, const std::string& reason) {
      // A refused token also answers, but without a user, so the wait needs a flag of its own.
      answered = true;
      user = std::move(u);
      why = reason;
    });
    // Waits 5 seconds longer than a request may take, so that a timed-out request can still answer
    // with its own reason: a limit of 10 waits 15. The callback writes to locals of this action,
    // which stay alive while the engine is stepped here.
    kelto::RunUntil(engine, [&] { return answered; }, KeltoConsts::ServicesEnv::RequestTimeoutSeconds + 5,
                    "from the issuer's key set");
    if (!user) throw kelto::Failure("the token is not accepted: " + why);
    return kelto::Print(kelto::UserJson(*user));
  });
});

}  // namespace
