/*
 * Runs the player's login: opens the login page in a browser, waits for the id token to come back
 * and turns it into a user. LoginUser builds the one pending login. Its answer arrives through
 * ServeRequests, OnDeepLinkActivated or, in a web page, AcceptReturnedToken, and all three hand
 * the token to AcceptToken. Token checks can finish later, so an answer carries the login's serial
 * and counts only while that login is still pending. WatchRoutine polls the listener, the browser
 * and the deadline once a frame, and EndLogin clears the login and the listener together.
 * LoginUserFromToken skips the browser and checks the stored token.
 */
#include "sdk/auth/kelto_auth.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/browser/browser.h"
#include "platform/crypto/random_text.h"
#include "platform/engine/handle.h"
#include "platform/log/log.h"
#include "platform/net/deep_links.h"
#include "platform/net/loopback_listener.h"
#include "platform/resources/resources.h"
#include "platform/settings/data_folder.h"
#include "sdk/auth/deep_link_query.h"
#include "sdk/auth/page_return.h"
#include "sdk/auth/token_store.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/auth/used_tokens.h"
#include "sdk/services_env.h"

namespace KeltoServices {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kNoDeepLink =
    "Deep Link uri is invalid or does not exist. Please generate from \"Window > Kelto Generator > "
    "Generate Deep Link\" Menu";

// A token that logged in once cannot log in again, whichever services
// object sees it, in this run or a later one.
UsedTokens& Used() {
  // The lambda sets the file during initialisation, so no caller can get the list before it knows
  // where it is kept.
  static UsedTokens used = [] {
    UsedTokens u;
    u.SetFile([] { return platform::DataFolder() / "Kelto" / "used-tokens.json"; });
    return u;
  }();
  return used;
}

// Wall-clock seconds, because used tokens outlive the run and a steady_clock reading means nothing
// in the next one. Login deadlines use Clock instead, which a change of the system time does not
// move.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Escapes character by character, so "a<b" becomes "a&lt;b" and an "&lt;" already in the text
// becomes "&amp;lt;". The result belongs in element text or a double-quoted attribute.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The reason can quote text from the token check, so it is escaped before it enters the page.
std::string FailurePage(std::string_view why) {
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Tarnfell</title></head>"
         "<body style=\"font-family: sans-serif; text-align: center; margin-top: 4em\"><h1>Login failed</h1><p>" +
         EscapeHtml(why) + "</p></body></html>";
}

// Host headers a browser sends for the listener; anything else is a
// request addressed to another name that resolved here.
bool LoopbackHost(std::string_view host, int port) {
  // The port is required and compared as text: for port 8080, "localhost:8080" passes, while
  // "localhost" and "localhost:80" do not.
  const size_t colon = host.rfind(':');
  if (colon == std::string_view::npos || host.substr(colon + 1) != std::to_string(port)) return false;
  const std::string_view name = host.substr(0, colon);
  return name == "127.0.0.1" || name == "localhost";
}

}  // namespace

// One login from its start until it is accepted, fails, is cancelled or is replaced. It lives in
// pending_, and a null pending_ means that no login is waiting.
struct KeltoAuth::Pending {
  // Tells a late token check whether its login is still the pending one. LoginUser and
  // AcceptReturnedToken increment serial_ first, so a real login starts at 1.
  uint64_t serial = 0;
  std::string state, gameId, returnAddress;
  // True only when the answer is due at the listener; deep links are then ignored.
  bool loopback = false;
  UserCallback onDone;
  FailureCallback onFailure;
  Clock::time_point deadline;
  // Filled in by OpenUrl and polled by WatchRoutine for a failed exit; it may be null.
  std::shared_ptr<const platform::BrowserLaunch> browser;
};

// Defined here rather than in the header because the unique_ptr members need the complete Pending
// and LoopbackListener types to destroy them.
KeltoAuth::KeltoAuth() = default;
KeltoAuth::~KeltoAuth() = default;

void KeltoAuth::ForgetUsedTokensForTests() { Used().Clear(); }

void KeltoAuth::Start() {
  platform::DeepLinks::Activated().Add(this, &KeltoAuth::OnDeepLinkActivated);
  // Lets OnDestroy undo the subscription only if Start made it, keeping ReaderLeft paired with
  // ReaderJoined.
  subscribed_ = true;
  // Links that came before anyone could read them (a start with a link).
  for (const std::string& url : platform::DeepLinks::ReaderJoined()) OnDeepLinkActivated(url);
}

void KeltoAuth::OnDestroy() {
  if (subscribed_) {
    platform::DeepLinks::Activated().Remove(this, &KeltoAuth::OnDeepLinkActivated);
    platform::DeepLinks::ReaderLeft();
  }
  subscribed_ = false;
  // Dropped directly instead of through EndLogin, so no failure callback runs while the component
  // is being destroyed.
  pending_.reset();
  if (httpListener) httpListener->Stop();
  httpListener.reset();
}

std::string KeltoAuth::LoadRedirectUrl() {
  try {
    return platform::Resources::LoadText("webauth");
  } catch (const platform::ResourceError&) {
    throw KeltoAuthError(kNoDeepLink);
  }
}

std::string KeltoAuth::pendingReturnAddress() const { return pending_ ? pending_->returnAddress : std::string(); }

// Prepares the login in a local Pending and publishes it only once its return path stands, so a
// listener that cannot bind or a missing "webauth" leaves no login pending. The browser opens
// last, when an answer can already be matched.
void KeltoAuth::LoginUser(UserCallback onSucces, std::string gameId, FailureCallback onFailure) {
  currentGameId = gameId;
  // The replaced login's answers are refused from here on.
  pending_.reset();
  auto login = std::make_unique<Pending>();
  login->serial = ++serial_;
  login->state = platform::crypto::RandomHex(kStateBytes);
  login->gameId = gameId;
  login->loopback = useLoopbackListener;
  login->onDone = std::move(onSucces);
  login->onFailure = std::move(onFailure);
  // A web page takes precedence over useLoopbackListener: if there is a page, the answer returns
  // to its own address.
  std::optional<std::string> pageReturn = BeginPageLogin(login->state, gameId);
  if (pageReturn) {
    login->loopback = false;
    login->returnAddress = *pageReturn;
  } else if (useLoopbackListener) {
    if (const std::optional<kelto::Error> error = ListenHttpResponse()) {
      platform::Log::Error(std::string("KeltoAuth- the login cannot start: ") + error->what());
      if (login->onFailure) login->onFailure(error->what());
      return;
    }
    login->returnAddress = KeltoConsts::ServicesEnv::HttpListenerUrl + login->state + "/";
  } else {
    // A replaced loopback login may have left its listener running, and a deep-link login has no
    // use for it.
    if (httpListener) httpListener->Stop();
    httpListener.reset();
    std::string base = LoadRedirectUrl();
    while (!base.empty() && (base.back() == '/' || base.back() == '\n' || base.back() == ' ')) base.pop_back();
    login->returnAddress = base + "/" + login->state + "/";
  }
  std::string url = KeltoConsts::ServicesEnv::AuthServiceUrl;
  // A page's own address has a query of its own.
  const auto value = [&](const std::string& v) { return pageReturn ? EscapeQueryValue(v) : v; };
  // Escaped, a page address ending in "?a=1&state=S" travels as "%3Fa%3D1%26state%3DS". Unescaped,
  // its "&" would end the success_url value early.
  url.append("?").append(redirectUrlQueryName).append("=").append(value(login->returnAddress));
  if (!gameId.empty()) url.append("&").append(gameIdQueryName).append("=").append(value(gameId));
  login->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(KeltoConsts::ServicesEnv::LoginTimeoutSeconds));
  pending_ = std::move(login);
  Watch();
  if (!platform::OpenUrl(url, &pending_->browser))
    EndLogin(std::string(kNoBrowserReason) + ": no browser program could be started");
}

void KeltoAuth::CancelLogin() {
  if (!pending_) return;
  platform::Log::Info("KeltoAuth- the login was cancelled");
  EndLogin(std::nullopt);
}

// Moves the login out of pending_ before calling onFailure, so the callback sees no pending login
// and may start a new one without it being cleared here. Without `why` the login ends silently, as
// after a success or a cancel.
void KeltoAuth::EndLogin(const std::optional<std::string>& why) {
  std::unique_ptr<Pending> login = std::move(pending_);
  if (httpListener) httpListener->Stop();
  httpListener.reset();
  if (!login || !why) return;
  platform::Log::Error("KeltoAuth- the login failed: " + *why);
  if (login->onFailure) login->onFailure(*why);
}

void KeltoAuth::LoginUserFromToken(std::string_view gameId, UserCallback onComplete, FailureCallback onFailure) {
  // If a returned token is refused later, this method is called again. By then the page address no
  // longer holds the answer, so the second call goes on to the stored token.
  if (TakePageReturn(gameId, onComplete, onFailure)) return;
  std::string token = TokenStore::Load(gameId);
  if (token.empty()) {
    if (onFailure) onFailure(std::string(NoStoredLoginMessage));
    return;
  }
  platform::Handle<KeltoAuth> self(this);
  // Used() is not consulted here: AcceptToken marks a token as used before storing it, so that
  // test would refuse the very tokens this path is for.
  TokenVerifier::Shared().Check(std::move(token), [self, onComplete, onFailure](std::optional<nlohmann::json> payload,
                                                                                  std::string why) {
    if (!self.get()) return;
    if (!payload) {
      platform::Log::Warning("KeltoAuth- the stored token was not accepted: " + why);
      // The caller hears the same message as when nothing is stored; the actual reason goes to the
      // log.
      if (onFailure) onFailure(std::string(NoStoredLoginMessage));
      return;
    }
    KeltoEntities::KeltoUser user;
    try {
      user = UserFromPayload(*payload);
    } catch (const TokenPayloadError& e) {
      platform::Log::Error(std::string("KeltoAuth- the stored token cannot be used: ") + e.what());
      if (onFailure) onFailure(std::string("the stored token cannot be used: ") + e.what());
      return;
    }
    if (onComplete) onComplete(user);
  });
}

std::optional<KeltoEntities::KeltoUser> KeltoAuth::HandleToken(std::string_view token,
                                                               std::optional<kelto::Error>* why) {
  std::string reason;
  // Verifies at once with the keys at hand and leaves the pending login, the used tokens and the
  // token store untouched.
  const auto payload = TokenVerifier::Shared().Verify(token, &reason);
  if (!payload) {
    if (why) why->emplace(kelto::ErrorKind::Rejected, "id token", reason);
    return std::nullopt;
  }
  return UserFromPayload(*payload);
}

void KeltoAuth::CheckToken(std::string token, CheckCallback done) {
  // Captures only `done`, not the component, so the result is reported even if the component is
  // gone by then.
  TokenVerifier::Shared().Check(std::move(token), [done](std::optional<nlohmann::json> payload, std::string why) {
    if (!payload) return done(std::nullopt, why);
    try {
      done(UserFromPayload(*payload), "");
    } catch (const TokenPayloadError& e) {
      done(std::nullopt, std::string("the token verifies but cannot be used: ") + e.what());
    }
  });
}

// The common end of the browser return paths. A refusal is logged and answered but leaves the
// login pending, so a wrong token cannot end it.
void KeltoAuth::AcceptToken(const std::string& token, uint64_t serial, std::function<void(int, std::string)> answer) {
  if (!answer) answer = [](int, std::string) {};
  platform::Handle<KeltoAuth> self(this);
  // The token is captured by value because the caller's string may be gone when the check
  // finishes.
  TokenVerifier::Shared().Check(token, [self, token, serial, answer](std::optional<nlohmann::json> payload,
                                                                     std::string why) {
    KeltoAuth* auth = self.get();
    if (!auth) return;
    const auto refuse = [&](int status, const std::string& reason) {
      platform::Log::Warning("KeltoAuth- a login answer was refused: " + reason);
      answer(status, FailurePage(reason));
    };
    // The login may have changed during the check: if login 3's token is still being checked when
    // login 4 starts, serial 3 no longer matches and the answer is refused.
    if (!auth->pending_ || auth->pending_->serial != serial) return refuse(409, "this login is over");
    if (!payload) return refuse(403, "the token was not accepted: " + why);
    if (Used().Seen(token, *payload, Now())) return refuse(403, "the token was used for a login before");
    KeltoEntities::KeltoUser user;
    try {
      user = UserFromPayload(*payload);
    } catch (const TokenPayloadError& e) {
      return refuse(403, std::string("the token cannot be used: ") + e.what());
    }
    // Marked as used only after the payload has yielded a user, so an unusable token is not
    // recorded.
    Used().Remember(token, *payload);
    TokenStore::Save(auth->pending_->gameId, token);
    // Copied because EndLogin destroys the Pending that holds it. The order below matters too: the
    // answer goes out before EndLogin stops the listener, and the callback runs last, when it can
    // start another login.
    const UserCallback done = auth->pending_->onDone;
    answer(200, auth->successPage_);
    auth->EndLogin(std::nullopt);
    if (done) done(user);
  });
}

void KeltoAuth::AcceptReturnedToken(const std::string& token, std::string gameId, UserCallback onDone,
                                    std::function<void()> refused) {
  currentGameId = gameId;
  auto login = std::make_unique<Pending>();
  login->serial = ++serial_;
  login->gameId = std::move(gameId);
  login->onDone = std::move(onDone);
  // The answer is already here, so no waiting limit applies; only the token check remains.
  login->deadline = Clock::time_point::max();
  const uint64_t serial = login->serial;
  pending_ = std::move(login);
  platform::Handle<KeltoAuth> self(this);
  AcceptToken(token, serial, [self, serial, refused](int status, std::string) {
    KeltoAuth* auth = self.get();
    if (!auth || status == 200) return;
    // Ends the login only if it is still this one; a newer login that took its place stays
    // pending.
    if (auth->pending_ && auth->pending_->serial == serial) auth->EndLogin(std::nullopt);
    if (refused) refused();
  });
}

void KeltoAuth::OnDeepLinkActivated(const std::string& url) {
  const auto address = DeepLinkAddress(url);
  if (!address) {
    platform::Log::Warning("KeltoAuth- a link that is not a tarnfell: link was ignored");
    return;
  }
  if (!pending_ || pending_->loopback) {
    platform::Log::Warning("KeltoAuth- a login link came while no login waits for one; it was ignored");
    return;
  }
  if (*address != pending_->returnAddress && *address + "/" != pending_->returnAddress) {
    platform::Log::Warning("KeltoAuth- a login link for another login was ignored");
    return;
  }
  const auto query = ParseDeepLinkQuery(url);
  std::optional<std::string> token;
  if (query)
    if (const auto it = query->find(std::string(KeltoConsts::ServicesEnv::HttpResultParameterName)); it != query->end())
      token = it->second;
  if (!token || token->empty()) {
    platform::Log::Warning("KeltoAuth- a login link carried no token (or repeated a name); it was ignored");
    return;
  }
  AcceptToken(*token, pending_->serial, {});
}

std::optional<kelto::Error> KeltoAuth::ListenHttpResponse() {
  // A listener left by a replaced login is reused; the state in the path tells the logins apart.
  if (httpListener) return std::nullopt;
  const auto address = platform::ParseListenerUrl(KeltoConsts::ServicesEnv::HttpListenerUrl);
  if (!address)
    return kelto::Error(kelto::ErrorKind::Malformed, "HttpListenerUrl",
                        "HttpListenerUrl is not an http://host:port/path/ URL: " +
                            KeltoConsts::ServicesEnv::HttpListenerUrl);
  try {
    // Loaded before binding, so a missing page leaves no port open.
    successPage_ = platform::Resources::LoadText(KeltoConsts::ServicesEnv::AuthHttpResponseFileName);
  } catch (const platform::ResourceError& e) {
    return kelto::Error(kelto::ErrorKind::NotFound, "login listener",
                        std::string("the login listener has no page to answer with: ") + e.what());
  }
  auto listener = std::make_unique<platform::LoopbackListener>();
  std::string why;
  if (!listener->Start(*address, &why)) return kelto::Error(kelto::ErrorKind::Unreachable, "login listener", why);
  // Assigned only after a successful start, so a non-null httpListener has been bound. It must
  // also precede Watch, whose routine ends when there is neither a login nor a listener.
  httpListener = std::move(listener);
  Watch();
  return std::nullopt;
}

void KeltoAuth::Watch() {
  // One routine serves successive logins; a second would poll the same listener twice a frame.
  if (watching_) return;
  watching_ = true;
  StartCoroutine(WatchRoutine());
}

platform::Routine KeltoAuth::WatchRoutine() {
  while (pending_ || httpListener) {
    // Requests are served before the deadline is tested, so an answer already waiting in this
    // frame is handled ahead of the timeout.
    ServeRequests();
    if (const platform::BrowserLaunch* b = pending_ ? pending_->browser.get() : nullptr; b && b->exited && b->status != 0) {
      EndLogin(std::string(kNoBrowserReason) + ": " + b->program + " exited with status " + std::to_string(b->status));
      // Tests the loop condition again without waiting a frame: the routine ends here unless the
      // failure callback started a new login.
      continue;
    }
    if (pending_ && Clock::now() >= pending_->deadline) {
      std::ostringstream why;
      why << "no login came back within " << KeltoConsts::ServicesEnv::LoginTimeoutSeconds << " s";
      EndLogin(why.str());
    }
    co_await platform::NextFrame();
  }
  watching_ = false;
}

void KeltoAuth::ServeRequests() {
  if (!httpListener) return;
  if (const auto failure = httpListener->failure()) {
    EndLogin("the login listener stopped: " + *failure);
    return;
  }
  const int port = httpListener->port();
  for (platform::LoopbackListener::Request& r : httpListener->TakeRequests()) {
    platform::LoopbackListener* listener = httpListener.get();
    const auto refuse = [&](int status, const std::string& why) {
      platform::Log::Warning("KeltoAuth- a request to the login listener was refused: " + why);
      listener->Answer(r.id, status, FailurePage(why));
    };
    if (!LoopbackHost(r.host, port)) {
      refuse(400, "it was not addressed to 127.0.0.1:" + std::to_string(port));
      continue;
    }
    // Checked for each request, as an earlier one in the batch may have ended the login. The state
    // is accepted with or without its final slash.
    if (!pending_ || !pending_->loopback || (r.rest != pending_->state + "/" && r.rest != pending_->state)) {
      refuse(404, "no login waits at this address");
      continue;
    }
    const auto token = r.query.find(std::string(KeltoConsts::ServicesEnv::HttpResultParameterName));
    if (token == r.query.end() || token->second.empty()) {
      refuse(400, "the answer carried no token");
      continue;
    }
    platform::Handle<KeltoAuth> self(this);
    // The answer may come after this batch is gone, so the id is copied and the listener is looked
    // up again when answering.
    const uint64_t id = r.id;
    AcceptToken(token->second, pending_->serial, [self, id](int status, std::string page) {
      if (KeltoAuth* auth = self.get(); auth && auth->httpListener) auth->httpListener->Answer(id, status, std::move(page));
    });
    // An accepted token may have ended the login and stopped the listener.
    if (!httpListener) break;
  }
}

}  // namespace KeltoServices
