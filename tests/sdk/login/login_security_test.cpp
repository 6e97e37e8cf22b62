// The login return as an attacker on the same machine meets it: a program
// on the listener's port, answers sent before the real one, stray requests,
// bad and replayed tokens, links of other logins or none, and an issuer
// whose key set never comes.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>

#include <httplib.h>

#include "platform/browser/browser.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/net/deep_links.h"
#include "platform/settings/settings.h"
#include "platform/web/web_request.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/token_store.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/services_env.h"
#include "tests/common/port_squatter.h"
#include "tests/common/scratch.h"
#include "tests/integration/frame_pump.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using KeltoEntities::KeltoUser;
using KeltoServices::KeltoAuth;
using KeltoServices::TokenStore;
using nlohmann::json;

// The fixtures' tokens are issued in this name and the verifier is told to expect it; with two
// different names every token would be refused.
constexpr const char* kIssuer = "https://issuer.tarnfell.test";

// What the listener told the browser. Status 0 stands for no answer at all, which no HTTP reply
// can be confused with.
struct Answer {
  int status = 0;
  std::string body;
};

using tests::PortSquatter;

// The browser is replaced by a function that records the address, and the issuer by a server that
// hands out the fixtures' keys. A test starts a login, plays the browser's return through Get or a
// deep link, and reads the outcome from users_, failures_ and opened_. Callbacks arrive while
// frames run.
class LoginSecurityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests point this variable at a folder of their own. The value is copied, since the
    // pointer from getenv may not survive a later setenv.
    if (const char* a = std::getenv("TARNFELL_ASSETS")) savedAssets_ = a;
    fixtures_ = &sdktest::NodeFixtures(kIssuer);
    ASSERT_FALSE(fixtures_->is_null());
    keys_ = std::make_unique<sdktest::TestServer>([this](const sdktest::TestServer::Seen&) {
      return sdktest::TestServer::Reply{200, (*fixtures_)["jwks"].dump()};
    });
    // The verifier and the used tokens are shared by the process, so keys or tokens left by an
    // earlier test would change what is accepted here. The key cache is emptied before the new
    // issuer is set.
    KeltoServices::TokenVerifier::Shared().ClearCache();
    KeltoServices::TokenVerifier::Shared().SetIssuer(kIssuer, keys_->Url("/jwks"));
    KeltoAuth::ForgetUsedTokensForTests();
    // Reset comes first, then the test's own values; the other way round it would wipe them.
    KeltoConsts::ServicesEnv::ResetToDefaults();
    KeltoConsts::ServicesEnv::AuthServiceUrl = "https://login.test/";
    port_ = sdktest::FreePort();
    KeltoConsts::ServicesEnv::HttpListenerUrl = "http://127.0.0.1:" + std::to_string(port_) + "/auth/";
    // Returning true tells the login that the page was opened. The size of opened_ therefore
    // counts the logins that got as far as the browser.
    platform::SetUrlOpener([this](std::string_view url) {
      opened_.emplace_back(url);
      return true;
    });
    auth_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoAuth>();
    engine_.Step(0.016f);
  }
  void TearDown() override {
    if (savedAssets_) setenv("TARNFELL_ASSETS", savedAssets_->c_str(), 1);
    // The opener captures this object, which is about to be destroyed, so it must not stay
    // registered.
    platform::SetUrlOpener({});
    KeltoServices::TokenVerifier::Shared().SetIssuer(std::nullopt, std::nullopt);
    KeltoConsts::ServicesEnv::ResetToDefaults();
  }

  std::string Token(const char* name) const { return (*fixtures_)["tokens"][name]; }
  // Tokens from the fixtures that the verifier has to refuse, each for one reason; Token gives
  // those that are good.
  std::string Attack(const char* name) const { return (*fixtures_)["attacks"][name]; }

  // Starts a login whose user and failure land in users_ and failures_.
  void Login(const std::string& gameId = "g1") {
    // Failures are collected, not asserted, because several tests expect one, or expect that none
    // came.
    auth_->LoginUser([this](const KeltoUser& u) { users_.push_back(u); }, gameId,
                     [this](const std::string& why) { failures_.push_back(why); });
  }
  // The 32 characters after the listener URL are the state of the pending login. It differs for
  // each login, so read it again after each Login. It works only with the loopback listener: deep
  // links start with another address.
  std::string State() const {
    const std::string back = auth_->pendingReturnAddress();
    return back.substr(KeltoConsts::ServicesEnv::HttpListenerUrl.size(), 32);
  }
  // A GET to the listener from another thread, the frames running meanwhile.
  Answer Get(const std::string& target, const std::string& host = "") {
    // The client blocks until it is answered, and the answer needs frames, so the request runs on
    // its own thread and this one keeps stepping the engine.
    auto answer = std::async(std::launch::async, [this, target, host] {
      httplib::Client client("127.0.0.1", port_);
      client.set_read_timeout(30);
      httplib::Headers headers;
      // An explicit Host replaces the one the client would send, so a request can reach the
      // loopback port under another name, as a browser does when a foreign name resolves here.
      if (!host.empty()) headers.emplace("Host", host);
      const auto r = client.Get(target, headers);
      return r ? Answer{r->status, r->body} : Answer{0, ""};
    });
    EXPECT_TRUE(integration::PumpUntil(
        engine_, [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 40));
    return answer.get();
  }

  std::optional<std::string> savedAssets_;
  tests::ScratchData data_;
  tests::ScratchDir assets_;
  const json* fixtures_ = nullptr;
  // Held by pointer because it is made in SetUp, once the fixtures it serves are known to be
  // there.
  std::unique_ptr<sdktest::TestServer> keys_;
  int port_ = 0;
  std::vector<std::string> opened_;
  std::vector<KeltoUser> users_;
  std::vector<std::string> failures_;
  // Comes after the lists and the key server, so it is destroyed first, while all that its
  // components may still call or write to exists.
  platform::Engine engine_;
  KeltoAuth* auth_ = nullptr;
};

TEST_F(LoginSecurityTest, APortSquatterGetsNoPageAndTheLoginFailsNamingTheAddress) {
  const std::string address = "127.0.0.1:" + std::to_string(port_);
  {
    // The port is held only to the end of this block; the login after it shows that nothing of the
    // failed one is left.
    PortSquatter squatter(port_);
    ASSERT_TRUE(squatter.bound());
    Login();
    // The listener has to have the port before the page opens. Otherwise the browser would carry
    // the token to whoever holds the address.
    EXPECT_TRUE(opened_.empty()) << "the page opened with a return address someone else holds";
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find(address), std::string::npos) << failures_[0];
    EXPECT_FALSE(auth_->loginPending());
    EXPECT_FALSE(auth_->listening());
  }
  // Once the port is free, the same login starts.
  Login();
  EXPECT_TRUE(auth_->listening());
  ASSERT_EQ(opened_.size(), 1u);
  // Still the one failure from the first attempt: the second login added none.
  EXPECT_EQ(failures_.size(), 1u);
}

TEST_F(LoginSecurityTest, RefusedAnswersDoNotEndTheLoginAndTheBrowserIsToldTheTruth) {
  Login();
  // Taken once, as all the cases go to the same login. If one of them ended it, those after it
  // would get another status.
  const std::string state = State();
  // Has the length of a real state, so it is refused for its value and not for its shape.
  const std::string other(32, 'f');
  // The statuses tell the cases apart: 404 for a path that is not this login's, 400 for the right
  // path without a token or under a foreign host name, 403 for a token that was read and refused.
  const struct {
    const char* what;
    std::string target, host;
    int status;
  } cases[] = {
      {"a forged answer without the state", "/auth/?token=" + Token("rs256"), "", 404},
      {"a forged answer with a guessed state", "/auth/" + other + "/?token=" + Token("rs256"), "", 404},
      {"a stray request", "/auth/" + state + "/", "", 400},
      {"a stray request for another page", "/favicon.ico", "", 404},
      {"a bad signature", "/auth/" + state + "/?token=" + Attack("tamperedPayload"), "", 403},
      {"an unsigned token", "/auth/" + state + "/?token=" + Attack("algNone"), "", 403},
      {"a token without exp", "/auth/" + state + "/?token=" + Attack("noExp"), "", 403},
      {"an expired token", "/auth/" + state + "/?token=" + Attack("expired"), "", 403},
      {"another host name that resolves here", "/auth/" + state + "/?token=" + Token("rs256"),
       "attacker.example:" + std::to_string(port_), 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Answer a = Get(c.target, c.host);
    EXPECT_EQ(a.status, c.status) << a.body;
    // The status alone is not enough: the person at the browser must not read that the login
    // worked when it did not.
    EXPECT_EQ(a.body.find("You are logged in"), std::string::npos) << a.body;
    EXPECT_TRUE(users_.empty());
    EXPECT_TRUE(auth_->loginPending());
  }
  EXPECT_TRUE(failures_.empty());
  // The stored token's key ends in the game id, here g1. A refused token must not be kept, or the
  // next start would try it.
  EXPECT_FALSE(platform::Settings().HasKey("lastKeltoUserToken_g1"));

  // The real answer, after all of them, logs in.
  const Answer real = Get("/auth/" + state + "/?token=" + Token("es256"));
  EXPECT_EQ(real.status, 200);
  EXPECT_NE(real.body.find("You are logged in"), std::string::npos) << real.body;
  // Exactly one user after eight or more refused requests and one good one, so none of the refused
  // ones was merely delayed.
  ASSERT_EQ(users_.size(), 1u);
  EXPECT_EQ(users_[0].Name, "Ada");
  EXPECT_EQ(TokenStore::Load("g1"), Token("es256"));
  EXPECT_FALSE(auth_->loginPending());
  EXPECT_FALSE(auth_->listening());
}

TEST_F(LoginSecurityTest, ATokenThatLoggedInOnceIsNotAcceptedForAnotherLogin) {
  Login();
  ASSERT_EQ(Get("/auth/" + State() + "/?token=" + Token("jtiFirst")).status, 200);
  ASSERT_EQ(users_.size(), 1u);
  // A restart forgets nothing: the used tokens are kept in the data folder.
  KeltoAuth::ForgetUsedTokensForTests();
  // The second token has another signature and so another text, but the same jti. Comparing whole
  // tokens would let it in; comparing the jti does not.
  const struct {
    const char* what;
    const char* token;
  } replays[] = {{"the same token", "jtiFirst"}, {"the same jti, signed again", "jtiAgain"}};
  // One login serves both replays, which also shows that a refused replay leaves it open.
  Login();
  for (const auto& r : replays) {
    SCOPED_TRACE(r.what);
    const Answer a = Get("/auth/" + State() + "/?token=" + Token(r.token));
    EXPECT_EQ(a.status, 403) << a.body;
    // The reason is checked along with the status, because a bad signature gives 403 too and would
    // hide a replay check that never ran.
    EXPECT_NE(a.body.find("used for a login before"), std::string::npos) << a.body;
    EXPECT_EQ(users_.size(), 1u);
    EXPECT_TRUE(auth_->loginPending());
  }
  // A token of its own still logs in, and the same replay by deep link is refused too.
  EXPECT_EQ(Get("/auth/" + State() + "/?token=" + Token("es256")).status, 200);
  EXPECT_EQ(users_.size(), 2u);
  // From here the login returns by deep link instead of by the listener. The file written below
  // tells it which address to use, so it must be there before Login.
  auth_->useLoopbackListener = false;
  setenv("TARNFELL_ASSETS", assets_.path().c_str(), 1);
  std::ofstream(assets_.path() / "webauth.txt") << "tarnfell://auth";
  Login();
  // es256 logged in through the listener just above, so this shows that both ways back share one
  // record of used tokens.
  platform::DeepLinks::Deliver(auth_->pendingReturnAddress() + "?token=" + Token("es256"));
  // A refused link gives no answer to wait for, so the frames run for a fixed time before the test
  // looks at what did not happen.
  integration::PumpFor(engine_, 0.3);
  EXPECT_EQ(users_.size(), 2u);
  EXPECT_TRUE(auth_->loginPending());
}

TEST_F(LoginSecurityTest, ALoginEndsAtItsTimeoutOrWhenCancelledAndCanStartAgain) {
  KeltoConsts::ServicesEnv::LoginTimeoutSeconds = 0.3;
  Login();
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return !failures_.empty(); }, 20));
  // The limit is printed as it was set, 0.3 and not 0 or 0.300000.
  EXPECT_EQ(failures_[0], "no login came back within 0.3 s");
  EXPECT_FALSE(auth_->loginPending());
  EXPECT_FALSE(auth_->listening());

  // Raised before the next login, or the ones below could time out while their requests are still
  // under way.
  KeltoConsts::ServicesEnv::LoginTimeoutSeconds = 300;
  Login();
  // Read before the cancel, as the return address belongs to the pending login.
  const std::string cancelled = State();
  auth_->CancelLogin();
  EXPECT_FALSE(auth_->listening());
  EXPECT_EQ(failures_.size(), 1u);  // a cancel calls nothing

  Login();
  // One page for the login that timed out, one for the cancelled one and one for this.
  EXPECT_EQ(opened_.size(), 3u);
  // The same good token is used here and on the next line. Refused by its path, it does not count
  // as used, so it still logs in with the right state.
  EXPECT_EQ(Get("/auth/" + cancelled + "/?token=" + Token("es256")).status, 404);
  EXPECT_EQ(Get("/auth/" + State() + "/?token=" + Token("es256")).status, 200);
  EXPECT_EQ(users_.size(), 1u);
}

TEST_F(LoginSecurityTest, LinksForNoLoginAnotherLoginOrAnotherSchemeAreIgnoredAndLoggedOnceEach) {
  setenv("TARNFELL_ASSETS", assets_.path().c_str(), 1);
  std::ofstream(assets_.path() / "webauth.txt") << "tarnfell://auth";
  auth_->useLoopbackListener = false;
  // Set up before the first link, so that its warning is counted too.
  platform::CapturingLog log;
  const std::string token = Token("es256");
  // No login waits.
  platform::DeepLinks::Deliver("tarnfell://auth/" + std::string(32, 'a') + "/?token=" + token);
  Login();
  const std::string back = auth_->pendingReturnAddress();
  const std::string state = back.substr(std::string("tarnfell://auth/").size(), 32);
  // Six links, each wrong in one way: a state that is not this login's, the state in the query and
  // not in the path, two foreign schemes, the right address without a token, and the right address
  // with a token whose payload was changed.
  for (const std::string& link : {"tarnfell://auth/" + std::string(32, '0') + "/?token=" + token,
                                  "tarnfell://auth?state=" + state + "&token=" + token,
                                  "javascript:auth/" + state + "/?token=" + token,
                                  "app://auth/" + state + "/?token=" + token, back, back + "?token=" + Attack("tamperedPayload")})
    platform::DeepLinks::Deliver(link);
  integration::PumpFor(engine_, 0.3);
  EXPECT_TRUE(users_.empty());
  // Checked under an empty game id as well as g1, so that a token from a link with no login behind
  // it is not stored under a nameless key either.
  EXPECT_FALSE(platform::Settings().HasKey("lastKeltoUserToken_"));
  EXPECT_FALSE(platform::Settings().HasKey("lastKeltoUserToken_g1"));
  // One warning a link, and none of them carries the token.
  size_t warnings = 0;
  // Counts warnings only, but looks for the token in lines of every level, since a log file may
  // keep them all.
  for (const auto& line : log.Lines()) {
    warnings += line.level == platform::LogLevel::Warning;
    EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
  }
  // One for the link delivered before Login and six for the links in the loop.
  EXPECT_EQ(warnings, 7u);
  // The login still waits for its own link.
  platform::DeepLinks::Deliver(back + "?token=" + token);
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return !users_.empty(); }, 20));
}

TEST_F(LoginSecurityTest, AStartLinkIsHeldUntilTheAuthComponentReadsIt) {
  // A cold start: no auth component yet when the start's link is delivered.
  platform::Destroy(auth_->gameObject());
  // A frame runs before the link is delivered, so the old component is gone and cannot take it.
  // auth_ points to nothing from here on; the rest of the test must not use it.
  engine_.Step(0.016f);
  platform::CapturingLog log;
  platform::DeepLinks::Deliver("tarnfell://auth/" + std::string(32, 'b') + "/?token=" + Token("es256"));
  engine_.CreateObject("KeltoServices").AddComponent<KeltoAuth>();
  // Adding the component does not read the held link yet; that happens in the first frame.
  // Subscribing any earlier would make this line fail.
  EXPECT_FALSE(log.Contains("no login waits"));
  engine_.Step(0.016f);  // Start subscribes and reads what was held
  EXPECT_TRUE(log.Contains("no login waits"));
}

TEST_F(LoginSecurityTest, AKeySetServerThatNeverAnswersNeitherBlocksTheFramesNorLeavesRememberMeWaiting) {
  // Declared before the server, so they are destroyed after it: its handler runs on another thread
  // and uses all of them.
  std::mutex mutex;
  std::condition_variable released;
  bool release = false, answered = false;
  sdktest::TestServer hanging([&](const sdktest::TestServer::Seen&) {
    std::unique_lock lock(mutex);
    // The handler sleeps here until the test sets release, so answered stays false for as long as
    // the issuer is meant to be silent.
    released.wait(lock, [&] { return release; });
    answered = true;
    return sdktest::TestServer::Reply{200, (*fixtures_)["jwks"].dump()};
  });
  KeltoServices::TokenVerifier::Shared().SetIssuer(kIssuer, hanging.Url("/jwks"));
  // One second keeps the test short. The value holds for the whole process and is set back at the
  // end.
  platform::WebRequest::SetDefaultTimeout(1);
  // A good stored token, so that the login has to ask for the key set; with none stored it would
  // fail without touching the server.
  TokenStore::Save("g1", Token("es256"));
  std::vector<std::string> outcome;
  auth_->LoginUserFromToken(
      "g1", [&](const KeltoUser& u) { outcome.push_back("user " + u.Name); },
      [&](const std::string& why) { outcome.push_back("failed: " + why); });
  // The frames run while the issuer holds the request.
  int frames = 0;
  // The loop does not sleep, so its 30 frames, 0.48 s of engine time, should pass well within the
  // one-second timeout. A step that waited for the issuer would bring the timeout in here, and
  // outcome would no longer be empty.
  for (; frames < 30; ++frames) engine_.Step(0.016f);
  {
    // answered is written by the server's thread, so it is read under the same mutex.
    std::lock_guard lock(mutex);
    EXPECT_FALSE(answered);
  }
  EXPECT_TRUE(outcome.empty());
  // It fails after the request timeout, and does not wait for the answer.
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return !outcome.empty(); }, 30));
  // The player gets the same text as when no token was stored; the timeout itself is not named.
  EXPECT_EQ(outcome, std::vector<std::string>{"failed: No previous login found or token not provided"});
  {
    std::lock_guard lock(mutex);
    // Still unanswered, so the failure came from the timeout and not from a late reply. release is
    // set under this same lock, so the waiting handler cannot miss it.
    EXPECT_FALSE(answered);
    release = true;
  }
  // Wakes the handler; without this it would wait for ever and the server could not shut down at
  // the end of the test.
  released.notify_all();
  platform::WebRequest::SetDefaultTimeout(30);
}

TEST_F(LoginSecurityTest, TheKeySetOnDiskServesALaterStartAndAnOldOneIsFetchedAgain) {
  // The first check fetches the keys, and this leaves the file on disk that the rest of the test
  // builds on.
  ASSERT_TRUE(sdktest::CheckToken(engine_, *auth_, Token("es256")));
  ASSERT_EQ(keys_->requestCount(), 1);
  const auto file = data_.path() / "Kelto" / "jwks.json";
  ASSERT_TRUE(std::filesystem::exists(file));

  // A later start: nothing in memory; the file answers before the call returns.
  KeltoServices::TokenVerifier::Shared().ClearCache();
  // Saved by hand, because checking a token above is not a login and stores nothing that
  // LoginUserFromToken could be relied on to find.
  TokenStore::Save("g1", Token("es256"));
  std::vector<std::string> outcome;
  auth_->LoginUserFromToken("g1", [&](const KeltoUser& u) { outcome.push_back(u.Name); });
  // No frame runs between the call and this line, so the user must have come before the call
  // returned, which only a key set already at hand allows.
  EXPECT_EQ(outcome, std::vector<std::string>{"Ada"});
  EXPECT_EQ(keys_->requestCount(), 1);

  // A set older than a day is fetched again first.
  json cached = json::parse(std::ifstream(file));
  // Moved back by twice the allowed age, so the set is too old whatever time passed since it was
  // written; exactly one age would lie on the limit.
  cached["fetchedAt"] = cached["fetchedAt"].get<int64_t>() - 2 * KeltoServices::TokenVerifier::kMaxKeySetAgeSeconds;
  std::ofstream(file) << cached.dump();
  // The file is read only when memory holds no keys, so the changed date would go unnoticed
  // without this.
  KeltoServices::TokenVerifier::Shared().ClearCache();
  auth_->LoginUserFromToken("g1", [&](const KeltoUser& u) { outcome.push_back(u.Name); });
  // Unlike the login before, this one has not finished when the call returns: it waits for the
  // fetch, which needs frames.
  EXPECT_EQ(outcome.size(), 1u);
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return outcome.size() == 2; }, 20));
  // One fetch at the start and one for the old set. A higher count would mean that the refreshed
  // keys were not used.
  EXPECT_EQ(keys_->requestCount(), 2);
}

}  // namespace
