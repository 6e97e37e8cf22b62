// kelto token verify TOKEN

#include "platform/engine/engine.h"
#include "sdk/auth/kelto_auth.h"
#include "tools/kelto/command.h"
#include "tools/kelto/user_json.h"

namespace {

const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  auto* token = app.add_subcommand("token", "Id token checks");
  // A bare `kelto token` is refused by the parse.
  token->require_subcommand(1);
  auto* verify = token->add_subcommand("verify", "Check an id token against the issuer's keys and print its user");
  auto text = std::make_shared<std::string>();
  verify->add_option("TOKEN", *text, "The id token (a JWT)")->required();
  commands.Run(verify, [text] {
    // KeltoAuth is a component, so it needs an engine and an object to live on. The engine must
    // stay in scope while `auth` is used.
    platform::Engine engine;
    auto& auth = engine.CreateObject("KeltoServices").AddComponent<KeltoServices::KeltoAuth>();
    std::string why;
    std::optional<KeltoEntities::KeltoUser> user;
    // HandleToken can fail in two ways. An empty result means the token was refused, with the
    // reason in `why`; an exception is reported as a token that verifies but cannot be used.
    try {
      user = auth.HandleToken(*text, &why);
    } catch (const std::exception& e) {
      throw kelto::Failure(std::string("the token verifies but cannot be used: ") + e.what());
    }
    if (!user) throw kelto::Failure("the token is not accepted: " + why);
    return kelto::Print(kelto::UserJson(*user));
  });
});

}  // namespace
