// kelto login: the browser login through the loopback listener.

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/engine/engine.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"
#include "tools/kelto/command.h"
#include "tools/kelto/user_json.h"

namespace {

const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  auto* sub = app.add_subcommand("login", "Log in in the browser, store the token and print the user");
  auto gameId = std::make_shared<std::string>("KeltoDemo");
  auto timeout = std::make_shared<double>(300);
  sub->add_option("--game-id", *gameId, "Game id the token is stored under")->capture_default_str();
  sub->add_option("--timeout", *timeout, "Seconds to wait for the browser")->check(CLI::PositiveNumber)->capture_default_str();
  commands.Run(sub, [gameId, timeout] {
    KeltoConsts::ServicesEnv::LoginTimeoutSeconds = *timeout;
    platform::Engine engine;
    KeltoServices::KeltoCore core(*gameId);
    std::optional<KeltoEntities::KeltoUser> user;
    std::optional<std::string> failure;
    core.authHandle().setUseLoopbackListener(true);
    core.AuthenticateCurrentUser([&](const KeltoEntities::KeltoUser& u) { user = u; },
                                 [&](const std::string& why) { failure = why; });
    // The listener is bound before the page opens; a login that could not bind opened nothing.
    if (failure) throw kelto::Failure("the login cannot start: " + *failure);
    std::cerr << "kelto: finish the login in your browser; waiting on " << KeltoConsts::ServicesEnv::HttpListenerUrl
              << "\n";
    auto last = std::chrono::steady_clock::now();
    // The SDK ends the login at its timeout; stray or refused answers do not end it.
    while (!user && !failure) {
      const auto now = std::chrono::steady_clock::now();
      engine.Step(std::chrono::duration<float>(now - last).count());
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!user) throw kelto::Failure("the login failed: " + *failure);
    return kelto::Print(kelto::UserJson(*user));
  });
});

}  // namespace
