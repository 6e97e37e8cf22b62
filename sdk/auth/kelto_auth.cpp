/*
 * Runs the browser login and the login from a stored token. LoginUser records the game id and
 * callback, then opens the page; the token comes back through OnDeepLinkActivated or
 * ListenRoutine, and both pass it to AcceptToken. Every token, fresh or stored, goes through
 * HandleToken, which verifies it before its payload is read. Only AcceptToken saves tokens, under
 * the game id of the newest LoginUser call.
 */
#include "sdk/auth/kelto_auth.h"

#include <nlohmann/json.hpp>

#include "platform/browser/browser.h"
#include "platform/log/log.h"
#include "platform/net/deep_links.h"
#include "platform/net/loopback_listener.h"
#include "platform/resources/resources.h"
#include "sdk/auth/deep_link_query.h"
#include "sdk/auth/token_store.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/services_env.h"

namespace KeltoServices {
namespace {


constexpr const char* kNoDeepLink =
    "Deep Link uri is invalid or does not exist. Please generate from \"Window > Kelto Generator > "
    "Generate Deep Link\" Menu";

}  // namespace

KeltoAuth::KeltoAuth() = default;
KeltoAuth::~KeltoAuth() = default;

void KeltoAuth::Start() {
  platform::DeepLinks::Activated().Add(this, &KeltoAuth::OnDeepLinkActivated);
  subscribed_ = true;
}

void KeltoAuth::OnDestroy() {
  // The flag limits removal to a handler that Start added, as the component may be destroyed
  // without having started.
  if (subscribed_) platform::DeepLinks::Activated().Remove(this, &KeltoAuth::OnDeepLinkActivated);
  subscribed_ = false;
  if (httpListener) httpListener->Stop();
  httpListener.reset();
}

std::string KeltoAuth::LoadRedirectUrl() {
  try {
    return platform::Resources::LoadText("webauth");
  } catch (const platform::ResourceError&) {
    // The resource error is replaced by one that tells the developer how to generate the missing
    // link.
    throw KeltoAuthError(kNoDeepLink);
  }
}

void KeltoAuth::LoginUser(UserCallback onSucces, std::string gameId) {
  // Copied rather than moved, because gameId is still needed for the URL below.
  currentGameId = gameId;
  onLoginCallback = std::move(onSucces);
  std::string returnAddress;
  if (useLoopbackListener) {
    // One listener at a time: a second would fail on the same port.
    if (!httpListener) ListenHttpResponse();
    returnAddress = KeltoConsts::ServicesEnv::HttpListenerUrl;
  } else {
    returnAddress = LoadRedirectUrl();
  }
  std::string url = KeltoConsts::ServicesEnv::AuthServiceUrl;
  url.append("?").append(redirectUrlQueryName).append("=").append(returnAddress);
  // An empty game id leaves the parameter out altogether.
  if (!gameId.empty()) url.append("&").append(gameIdQueryName).append("=").append(gameId);
  platform::OpenUrl(url);
}

// Exactly one of the two callbacks is chosen, and either may be empty. A missing token and a
// rejected one give onFailure the same message; the reason for a rejection goes to the log only.
void KeltoAuth::LoginUserFromToken(std::string_view gameId, UserCallback onComplete, FailureCallback onFailure) {
  const std::string token = TokenStore::Load(gameId);
  if (!token.empty()) {
    std::string why;
    if (auto user = HandleToken(token, &why)) {
      if (onComplete) onComplete(*user);
      return;
    }
    platform::Log::Warning("KeltoAuth- the stored token was not accepted: " + why);
  }
  if (onFailure) onFailure(std::string(NoStoredLoginMessage));
}

// A payload is turned into a user only after Verify has accepted the token; on rejection, why is
// what Verify left there.
std::optional<KeltoEntities::KeltoUser> KeltoAuth::HandleToken(std::string_view token, std::string* why) {
  const auto payload = TokenVerifier::Shared().Verify(token, why);
  if (!payload) return std::nullopt;
  return UserFromPayload(*payload);
}

void KeltoAuth::AcceptToken(const std::string& token) {
  std::optional<KeltoEntities::KeltoUser> user;
  std::string why;
  // A verified token may still have an unusable payload, which HandleToken reports by throwing. No
  // LoginUser caller is waiting at this point, so the error is logged and the login callback is
  // not run.
  try {
    user = HandleToken(token, &why);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("KeltoAuth- the login token cannot be used: ") + e.what());
    return;
  }
  if (!user) {
    platform::Log::Warning("KeltoAuth- the login token was not accepted: " + why);
    return;
  }
  // Saved before the callback runs, so the callback can already log in from the stored token.
  // Without an earlier LoginUser there is no game id, and the empty one is used.
  TokenStore::Save(currentGameId.value_or(""), token);
  if (onLoginCallback) onLoginCallback(*user);
}

void KeltoAuth::OnDeepLinkActivated(const std::string& url) {
  const auto query = ParseDeepLinkQuery(url);
  if (!query) return;
  const auto it = query->find(std::string(KeltoConsts::ServicesEnv::HttpResultParameterName));
  // Links that are not login returns are ignored silently: those without a readable query, without
  // the result parameter, or with the parameter but no "=".
  if (it == query->end() || !it->second) return;
  AcceptToken(*it->second);
}

void KeltoAuth::ListenHttpResponse() {
  const auto address = platform::ParseListenerUrl(KeltoConsts::ServicesEnv::HttpListenerUrl);
  if (!address) {
    platform::Log::Error("KeltoAuth- HttpListenerUrl is not an http://host:port/path/ URL: " +
                         KeltoConsts::ServicesEnv::HttpListenerUrl);
    return;
  }
  std::string page;
  try {
    page = platform::Resources::LoadText(KeltoConsts::ServicesEnv::AuthHttpResponseFileName);
  } catch (const platform::ResourceError& e) {
    platform::Log::Error(std::string("KeltoAuth- loopback listener: ") + e.what());
    return;
  }
  // Kept in a local until Start succeeds, so a failure leaves httpListener null and a later
  // LoginUser tries again.
  auto listener = std::make_unique<platform::LoopbackListener>();
  std::string error;
  if (!listener->Start(*address, std::move(page), &error)) {
    platform::Log::Error("KeltoAuth- loopback listener: " + error);
    return;
  }
  // Must be set before the coroutine starts, since ListenRoutine takes its pointer from it.
  httpListener = std::move(listener);
  StartCoroutine(ListenRoutine());
}

platform::Routine KeltoAuth::ListenRoutine() {
  platform::LoopbackListener* listener = httpListener.get();
  co_await platform::WaitUntil([listener] { return listener->HasResult(); });
  // The result is moved out first because the listener is destroyed two lines on.
  auto result = listener->TakeResult();
  listener->Stop();
  // Released before the token is handled, so listening() is false by then and a login callback
  // that calls LoginUser again gets a fresh listener.
  httpListener.reset();
  if (!result || !result->ok) {
    platform::Log::Error("KeltoAuth- loopback listener: " + (result ? result->error : std::string("no request")));
    co_return;
  }
  const auto it = result->query.find(std::string(KeltoConsts::ServicesEnv::HttpResultParameterName));
  if (it == result->query.end()) {
    platform::Log::Warning("KeltoAuth- the login return carried no token");
    co_return;
  }
  AcceptToken(it->second);
}

}  // namespace KeltoServices
