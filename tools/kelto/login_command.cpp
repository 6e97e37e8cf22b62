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
  // Five minutes by default, as a person has to finish the login in the browser.
  auto timeout = std::make_shared<double>(300);
  sub->add_option("--game-id", *gameId, "Game id the token is stored under")->capture_default_str();
  sub->add_option("--timeout", *timeout, "Seconds to wait for the browser")->check(CLI::PositiveNumber)->capture_default_str();
  commands.Run(sub, [gameId, timeout] {
    platform::Engine engine;
    KeltoServices::KeltoCore core(*gameId);
    std::optional<KeltoEntities::KeltoUser> user;
    // Must be set before AuthenticateCurrentUser, which starts the login; the listening check
    // below relies on it.
    core.auth()->useLoopbackListener = true;
    // The user is copied into the local, which ends the loop below once it is set.
    core.AuthenticateCurrentUser([&](const KeltoEntities::KeltoUser& u) { user = u; });
    // Without a listener no login could arrive, so the command fails at once instead of waiting
    // out the timeout.
    if (!core.auth()->listening())
      throw kelto::Failure("cannot listen on " + KeltoConsts::ServicesEnv::HttpListenerUrl + " (see the log above)");
    // Written to stderr because stdout carries the JSON answer.
    std::cerr << "kelto: finish the login in your browser; waiting on " << KeltoConsts::ServicesEnv::HttpListenerUrl
              << "\n";
    // The steady clock keeps the deadline right even if the system time is changed during the
    // wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(*timeout);
    auto last = std::chrono::steady_clock::now();
    while (!user) {
      // Both tests are needed: the listener may already have stopped while a routine is still
      // working on the token it received.
      const auto now = std::chrono::steady_clock::now();
      if (now > until) throw kelto::Failure("no login came back within " + std::to_string(int(*timeout)) + " s");
      // The listener stops after its one request; without a user, that request failed.
      if (!core.auth()->listening() && engine.runningRoutineCount() == 0)
        throw kelto::Failure("the login came back without a usable token (see the log above)");
      // Step gets the real seconds since the last pass, about 0.01 with the sleep below, so engine
      // time follows real time.
      engine.Step(std::chrono::duration<float>(now - last).count());
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return kelto::Print(kelto::UserJson(*user));
  });
});

}  // namespace
