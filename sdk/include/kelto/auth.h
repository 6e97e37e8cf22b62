#pragma once
/// @file
/// KeltoAuthHandle: the login service as a program outside the library uses it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kelto/error.h"
#include "kelto/user.h"

namespace KeltoServices {

/// The login service of a KeltoCore (its KeltoAuth component): browser
/// logins, logins from the stored token, token checks, and the state of the
/// pending login.
///
/// A handle is a weak reference: copies share the service, and a handle
/// outlives it safely. Once the service is gone (its engine ended), an
/// operation with a failure callback reports "the services object is gone"
/// to it, and the others throw a kelto::Error of kind NotFound.
class KeltoAuthHandle {
 public:
  /// Receives the logged-in user.
  using UserCallback = std::function<void(const KeltoEntities::KeltoUser&)>;
  /// Receives why a login failed.
  using FailureCallback = std::function<void(const std::string&)>;
  /// Receives a checked token's user, or none and why not.
  using CheckCallback = std::function<void(std::optional<KeltoEntities::KeltoUser>, const std::string& why)>;
  /// The library's side of a handle.
  struct State;

  /// A handle on the service `state` names; KeltoCore::authHandle makes them.
  /// A null `state` makes a handle on no service.
  explicit KeltoAuthHandle(std::shared_ptr<State> state);

  /// Whether the service is still there.
  bool alive() const;

  /// Starts a browser login for `gameId` and returns at once; a pending
  /// login is replaced and never calls back. onFailure gets why the login
  /// could not start or ended without a user; a cancelled one calls neither.
  void LoginUser(UserCallback onSucces, std::string gameId, FailureCallback onFailure = {});
  /// Logs in from the token stored for `gameId`. Without one, onFailure
  /// gets "No previous login found or token not provided".
  void LoginUserFromToken(std::string_view gameId, UserCallback onComplete, FailureCallback onFailure = {});
  /// Ends the pending login without a callback; its answers are refused.
  void CancelLogin();
  /// Checks `token` as a login would (fetching the issuer's key set when it
  /// is not cached); `done` runs once, with the user or the reason.
  void CheckToken(std::string token, CheckCallback done);
  /// Hands over a deep link (tarnfell://...) that the program received.
  void OnDeepLinkActivated(const std::string& url);

  /// Whether a browser login is pending.
  bool loginPending() const;
  /// Whether the loopback listener of a browser login is bound.
  bool listening() const;
  /// The pending login's return address; empty without one.
  std::string pendingReturnAddress() const;
  /// The game id of the last login started; none before the first.
  std::optional<std::string> currentGameId() const;
  /// Whether browser logins return to the loopback listener (true, the
  /// default) or as a deep link.
  bool useLoopbackListener() const;
  /// Sets the return path of the browser logins started from now on.
  void setUseLoopbackListener(bool loopback);

 private:
  std::shared_ptr<State> state_;
};

}  // namespace KeltoServices
