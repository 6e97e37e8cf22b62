#pragma once
// KeltoAuth: the login component of the SDK's services object.
//
// A browser login opens the identity service's page with a return address
// that carries a fresh random state (128 bits) and the game id; the id
// token comes back either to the loopback listener, at
// HttpListenerUrl + state + "/", or as a deep link, at the "webauth"
// address + "/" + state + "/" (tarnfell: links only). In a web page it is
// the page's own address with the state, read at the page's next start by
// LoginUserFromToken (page_return.h). Only an answer for
// the pending login's state is read, and only a token that verifies
// (TokenVerifier) and was not used for a browser login before ends it: the
// token becomes the user, is stored sealed under the game id's key and goes
// to the login's callback. Anything else is refused (the browser gets a
// 4xx page and the login goes on). A login also ends when it is cancelled,
// replaced, or has waited LoginTimeoutSeconds.
//
// The listener is bound before the page opens: a login whose listener
// cannot bind fails at once and opens nothing. Requests and the timeout are
// handled on the main thread, in a routine of this component.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "kelto/error.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/auth/token_user.h"

namespace platform {
class LoopbackListener;
}

namespace KeltoServices {

// LoadRedirectUrl without the "webauth" resource.
class KeltoAuthError : public kelto::Error {
 public:
  explicit KeltoAuthError(const std::string& message)
      : kelto::Error(kelto::ErrorKind::NotFound, "KeltoAuth", message) {}
};

class KeltoAuth : public platform::Component {
 public:
  using UserCallback = std::function<void(const KeltoEntities::KeltoUser&)>;
  using FailureCallback = std::function<void(const std::string&)>;
  // A checked token's user, or none with why not.
  using CheckCallback = std::function<void(std::optional<KeltoEntities::KeltoUser>, const std::string& why)>;

  static constexpr std::string_view redirectUrlQueryName = "success_url";
  static constexpr std::string_view gameIdQueryName = "game_id";
  static constexpr std::string_view NoStoredLoginMessage = "No previous login found or token not provided";
  static constexpr size_t kStateBytes = 16;
  // How the failure of a login that no browser could show begins.
  static constexpr std::string_view kNoBrowserReason = "no browser could show the login page";

  KeltoAuth();
  ~KeltoAuth() override;

  // Starts a browser login and returns at once. Replaces any pending login,
  // whose state is refused from then on and whose callbacks never run. The
  // login fails (onFailure, and no page opens) when the listener cannot
  // bind or the page cannot be opened, and later when the program that was
  // to show it exits with an error (xdg-open without a browser); with the
  // deep-link return, a missing "webauth" throws KeltoAuthError instead.
  void LoginUser(UserCallback onSucces, std::string gameId, FailureCallback onFailure = {});
  // Logs in from the token that came back to the page, if any and it is
  // taken, else from the token stored for `gameId`. With the key set cached it
  // reports before it returns; otherwise when the key set has been fetched
  // (at most RequestTimeoutSeconds). A verified token with an unusable
  // payload reports its error through onFailure.
  void LoginUserFromToken(std::string_view gameId, UserCallback onComplete, FailureCallback onFailure = {});
  // Ends the pending login without a callback; its answers are refused.
  void CancelLogin();
  // The user of a token that passes the token check with the key set at
  // hand, or none (with `why`, a rejected kelto::Error naming the fault).
  // Throws TokenPayloadError for a verified payload without a wallet or with
  // fields of the wrong JSON type.
  std::optional<KeltoEntities::KeltoUser> HandleToken(std::string_view token,
                                                      std::optional<kelto::Error>* why = nullptr);
  // The same check, fetching the key set when needed; `done` runs once.
  void CheckToken(std::string token, CheckCallback done);
  // A deep link delivered while the application runs.
  void OnDeepLinkActivated(const std::string& url);
  // Binds the loopback listener unless it listens already. The error when
  // it cannot: a malformed HttpListenerUrl, no page to answer with (not
  // found), or an address it cannot bind (unreachable, naming the address).
  std::optional<kelto::Error> ListenHttpResponse();
  // The text of the resource "webauth"; throws KeltoAuthError without it.
  std::string LoadRedirectUrl();

  // The return path of LoginUser: the loopback listener (true) or the
  // deep link of "webauth" (false).
  bool useLoopbackListener = true;

  const std::optional<std::string>& currentGameIdValue() const { return currentGameId; }
  bool listening() const { return httpListener != nullptr; }
  bool loginPending() const { return pending_ != nullptr; }
  // The pending login's return address; empty without one.
  std::string pendingReturnAddress() const;

  // Tests only: forget the tokens used for browser logins (in memory; the
  // data folder's list is read again).
  static void ForgetUsedTokensForTests();

 private:
  struct Pending;
  void Start() override;
  void OnDestroy() override;
  platform::Routine WatchRoutine();
  void Watch();
  void ServeRequests();
  // Ends the pending login: the listener stops; `why` reaches onFailure
  // when given.
  void EndLogin(const std::optional<std::string>& why);
  // A token that came back for the pending login `serial`; `answer` tells
  // the browser (status, page) when there is one to tell.
  void AcceptToken(const std::string& token, uint64_t serial, std::function<void(int, std::string)> answer);
  // A login by redirect, in a web page (page_return.h). The page's return
  // address for a new login, now pending in the tab's session; none
  // outside a page.
  std::optional<std::string> BeginPageLogin(const std::string& state, const std::string& gameId);
  // Takes the login that came back to the page, if any: true when its token
  // is being checked (then the user, or else the stored token, follows).
  bool TakePageReturn(std::string_view gameId, const UserCallback& onComplete, const FailureCallback& onFailure);
  // Checks a returned token as a pending login of its own; `refused` runs
  // when it is not taken.
  void AcceptReturnedToken(const std::string& token, std::string gameId, UserCallback onDone,
                           std::function<void()> refused);

  std::optional<std::string> currentGameId;
  std::unique_ptr<platform::LoopbackListener> httpListener;
  std::unique_ptr<Pending> pending_;
  uint64_t serial_ = 0;
  std::string successPage_;
  bool subscribed_ = false;
  bool watching_ = false;
};

}  // namespace KeltoServices
