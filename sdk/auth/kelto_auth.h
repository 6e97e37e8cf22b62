#pragma once
// KeltoAuth: the login component of the SDK's services object.
//
// A browser login opens the identity service's page with the return address
// and the game id; the id token comes back either as a deep link (the
// tarnfell:// handler) or as a request to the loopback listener. A token that
// verifies (TokenVerifier) becomes the user, is stored sealed under the
// game id's key, and is handed to the newest pending login's callback. The
// listener, when used, is started before the page opens; its request is
// handled on the main thread in a routine of this component.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/auth/token_user.h"

namespace platform {
class LoopbackListener;
}

namespace KeltoServices {

// LoadRedirectUrl without the "webauth" resource.
class KeltoAuthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeltoAuth : public platform::Component {
 public:
  using UserCallback = std::function<void(const KeltoEntities::KeltoUser&)>;
  using FailureCallback = std::function<void(const std::string&)>;

  static constexpr std::string_view redirectUrlQueryName = "success_url";
  static constexpr std::string_view gameIdQueryName = "game_id";
  static constexpr std::string_view NoStoredLoginMessage = "No previous login found or token not provided";

  KeltoAuth();
  ~KeltoAuth() override;

  // Starts a browser login and returns at once. Replaces any pending login:
  // only the newest callback runs when a token arrives. With the loopback
  // return (the desktop default), starts the listener first unless one is
  // already waiting, and the return address is HttpListenerUrl; otherwise
  // the return address is LoadRedirectUrl(), whose error reaches the caller.
  void LoginUser(UserCallback onSucces, std::string gameId);
  // Logs in from the token stored for `gameId`; reports before returning.
  // A verified token with an unusable payload throws TokenPayloadError.
  void LoginUserFromToken(std::string_view gameId, UserCallback onComplete, FailureCallback onFailure = {});
  // Does nothing; a pending login stays pending.
  void CancelLogin() {}
  // The user of a token that passes the token check, or none (with `why`).
  // Throws TokenPayloadError for a verified payload without a wallet or
  // with fields of the wrong JSON type.
  std::optional<KeltoEntities::KeltoUser> HandleToken(std::string_view token, std::string* why = nullptr);
  // A deep link delivered while the application runs.
  void OnDeepLinkActivated(const std::string& url);
  // Starts the loopback listener and returns at once; its one request is
  // handled in a routine on this component.
  void ListenHttpResponse();
  // The text of the resource "webauth"; throws KeltoAuthError without it.
  std::string LoadRedirectUrl();

  // The return path of LoginUser: the loopback listener (true) or the
  // deep link of "webauth" (false).
  bool useLoopbackListener = true;

  const std::optional<std::string>& currentGameIdValue() const { return currentGameId; }
  bool listening() const { return httpListener != nullptr; }

 private:
  void Start() override;
  void OnDestroy() override;
  platform::Routine ListenRoutine();
  // Steps after a token arrived on either return path.
  void AcceptToken(const std::string& token);

  std::optional<std::string> currentGameId;
  UserCallback onLoginCallback;
  std::unique_ptr<platform::LoopbackListener> httpListener;
  bool subscribed_ = false;
};

}  // namespace KeltoServices
