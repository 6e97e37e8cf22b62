#pragma once
// What the login cards (the overlay and the identity panel) say in each
// state of the login; scene-set from the "Identity" data file.

#include <string>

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
};

}  // namespace tarnfell::identity
