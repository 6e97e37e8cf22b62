#pragma once
// What the login cards (the overlay and the identity panel) say in each
// state of the login; scene-set from the "Identity" data file.

#include <string>

#include "platform/resources/tuning_table.h"

namespace tarnfell::identity {

struct LoginCardTexts {
  std::string invite = "Log in to play with your avatars and items.";
  std::string login = "Log in";
  std::string loggingIn = "Logging in...";
  std::string loggingInHint = "Finish the login in your browser.";
  std::string cancel = "Cancel";
  std::string unavailable = "Login unavailable here";
  std::string failed = "Login failed";
  std::string retry = "Retry";
  std::string loggedIn = "Logged in";

  // As the overlay's section ("KeltoLoginOverlay") names them.
  static const platform::TuningTable<LoginCardTexts>& Tuning() {
    using F = LoginCardTexts;
    static const platform::TuningTable<F> table("login texts", {
        {"message", &F::invite},
        {"login", &F::login},
        {"loggingIn", &F::loggingIn},
        {"loggingInHint", &F::loggingInHint},
        {"cancel", &F::cancel},
        {"unavailable", &F::unavailable},
        {"failed", &F::failed},
        {"retry", &F::retry},
        {"loggedIn", &F::loggedIn},
    });
    return table;
  }
};

}  // namespace tarnfell::identity
