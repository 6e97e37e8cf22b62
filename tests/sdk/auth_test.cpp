// The login paths: deep links, the login URL, remember-me per game id, the
// sealed token store and the loopback return.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/browser/browser.h"
#include "platform/crypto/device_cipher.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/net/deep_links.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "platform/web/web_request.h"
#include "sdk/auth/deep_link_query.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/token_store.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/integration/frame_pump.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using KeltoEntities::KeltoUser;
using KeltoServices::KeltoAuth;
using KeltoServices::ParseDeepLinkQuery;
using KeltoServices::TokenStore;
using nlohmann::json;

// SetUp hands this one value both to the fixture maker and to the token verifier. The two must
// agree, or the good tokens would be refused along with the wrongIssuer one.
constexpr const char* kIssuer = "https://issuer.tarnfell.test";

TEST(DeepLinkQuery, SplitsWithoutUnescaping) {
  using Q = KeltoServices::DeepLinkQuery;
  // A name with no equals sign maps to nullopt, while "token=" maps to an empty string, so the two
  // stay distinct. In "token=a=b" the value ends at the second equals sign. A missing or empty
  // query, a repeated name or another scheme gives no result at all, rather than a partial one.
  const struct {
    const char* url;
    std::optional<Q> want;
  } cases[] = {
      {"tarnfell://auth?token=T", Q{{"token", "T"}}},
      {"tarnfell://auth?state=1&token=T", Q{{"state", "1"}, {"token", "T"}}},
      {"tarnfell://auth?flag&token=T", Q{{"flag", std::nullopt}, {"token", "T"}}},
      {"tarnfell://auth?token=a%2Eb", Q{{"token", "a%2Eb"}}},
      {"tarnfell://auth?token=a=b", Q{{"token", "a"}}},
      {"tarnfell://auth?token=T#frag", Q{{"token", "T"}}},
      {"tarnfell://auth/?token=", Q{{"token", ""}}},
      {"TarnFell://auth?token=T", Q{{"token", "T"}}},
      {"tarnfell://auth", std::nullopt},
      {"tarnfell://auth?", std::nullopt},
      {"tarnfell://auth?token=1&token=2", std::nullopt},
      // Only tarnfell: links are read.
      {"app://auth?token=T", std::nullopt},
      {"javascript:alert(1)//?token=T", std::nullopt},
      {"https://tarnfell.example/auth?token=T", std::nullopt},
      {"tarnfellx://auth?token=T", std::nullopt},
      {"no scheme?token=T", std::nullopt},
      {"?token=T", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDeepLinkQuery(c.url), c.want) << c.url;
  // The address keeps the path and its closing slash, lower-cases the scheme and drops both query
  // and fragment. That lets a link be compared with a pending return address whatever parameters
  // follow it.
  EXPECT_EQ(KeltoServices::DeepLinkAddress("TARNFELL://auth/abc/?token=T#x"), "tarnfell://auth/abc/");
  EXPECT_EQ(KeltoServices::DeepLinkAddress("javascript:x?token=T"), std::nullopt);
}

// A scratch data folder and asset root, an engine, the key set on loopback,
// and a browser that only records what it was asked to open.
class AuthTest : public ::testing::Test {
 protected:
  // The verifier, the used-token record, the URL opener and ServicesEnv are shared by the whole
  // process, so each test starts by putting them in a known state. The fixtures come first because
  // the server's reply reads them. If the assertion on them fails, gtest skips the test body but
  // still runs TearDown.
  void SetUp() override {
    if (const char* a = std::getenv("TARNFELL_ASSETS")) savedAssets_ = a;
    fixtures_ = &sdktest::NodeFixtures(kIssuer);
    ASSERT_FALSE(fixtures_->is_null());
    server_ = std::make_unique<sdktest::TestServer>([this](const sdktest::TestServer::Seen&) {
      return sdktest::TestServer::Reply{200, (*fixtures_)["jwks"].dump()};
    });
    KeltoServices::TokenVerifier::Shared().ClearCache();
    KeltoServices::TokenVerifier::Shared().SetIssuer(kIssuer, server_->Url("/jwks"));
    // Several tests deliver the same es256 token, so the record of used tokens must not carry over
    // from one test to the next.
    KeltoAuth::ForgetUsedTokensForTests();
    platform::SetUrlOpener([this](std::string_view url) {
      opened_.emplace_back(url);
      return true;
    });
    KeltoConsts::ServicesEnv::ResetToDefaults();
    KeltoConsts::ServicesEnv::AuthServiceUrl = "https://login.test/";
  }
  // The opener captures this fixture, so it has to be replaced before the fixture is destroyed.
  // The asset variable goes back to its earlier value, or is removed if it was not set before;
  // leaving it would point later tests at a deleted scratch folder.
  void TearDown() override {
    if (savedAssets_) setenv("TARNFELL_ASSETS", savedAssets_->c_str(), 1);
    else unsetenv("TARNFELL_ASSETS");
    platform::SetUrlOpener({});
    KeltoServices::TokenVerifier::Shared().SetIssuer(std::nullopt, std::nullopt);
    KeltoConsts::ServicesEnv::ResetToDefaults();
  }
  // The name must exist in the fixtures: operator[] on a const json object does not insert a
  // missing key, and looking one up is undefined behaviour.
  std::string Token(const char* name) const { return (*fixtures_)["tokens"][name]; }
  KeltoUser FixtureUser() const {
    const json& u = (*fixtures_)["user"];
    return KeltoUser(u["name"], u["email"], u["profileImageUrl"], u["publicKey"]);
  }
  // With the loopback listener off, the return address comes from webauth.txt, which a test must
  // write before it calls LoginUser. The one engine step is needed too, since a link delivered
  // before Start has run would reach no subscriber.
  KeltoAuth& MakeAuth() {
    auto& auth = engine_.CreateObject("KeltoServices").AddComponent<KeltoAuth>();
    auth.useLoopbackListener = false;
    engine_.Step(0.016f);  // Start subscribes to deep links
    return auth;
  }
  void WriteAsset(const std::string& name, const std::string& text) {
    std::ofstream(assets_.path() / name) << text;
  }

  // Empty means the variable was not set at all, which TearDown must tell apart from a variable
  // set to an empty string.
  std::optional<std::string> savedAssets_;
  tests::ScratchData data_;
  tests::ScratchDir assets_;
  const json* fixtures_ = nullptr;
  std::unique_ptr<sdktest::TestServer> server_;
  std::vector<std::string> opened_;
  // Declared last so that it is destroyed first: its components go away while the server, the
  // recorded URLs and the scratch folders still exist.
  platform::Engine engine_;
};

TEST_F(AuthTest, LoginUrlCarriesReturnAddressWithAFreshStateAndGameId) {
  setenv("TARNFELL_ASSETS", assets_.path().c_str(), 1);
  WriteAsset("webauth.txt", "tarnfell://auth");
  auto& auth = MakeAuth();
  auth.LoginUser([](const KeltoUser&) {}, "g1");
  // Read before the next LoginUser, which replaces the pending login and its address.
  const std::string first = auth.pendingReturnAddress();
  auth.LoginUser([](const KeltoUser&) {}, "");
  const std::string second = auth.pendingReturnAddress();
  // tarnfell://auth/ + 32 hexadecimal digits (128 bits) + /
  for (const std::string& address : {first, second}) {
    ASSERT_EQ(address.size(), std::string("tarnfell://auth/").size() + 33) << address;
    EXPECT_EQ(address.rfind("tarnfell://auth/", 0), 0u) << address;
    // The prefix is 16 characters long and the whole address 49, so the first character that is
    // not a hexadecimal digit must be the one at index 48, the closing slash.
    EXPECT_EQ(address.find_first_not_of("0123456789abcdef", 16), address.size() - 1) << address;
  }
  EXPECT_NE(first, second);
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0], "https://login.test/?success_url=" + first + "&game_id=g1");
  // An empty game id leaves the game_id parameter out altogether instead of sending it without a
  // value.
  EXPECT_EQ(opened_[1], "https://login.test/?success_url=" + second);
}

TEST_F(AuthTest, MissingWebauthRaisesAndOpensNothing) {
  setenv("TARNFELL_ASSETS", assets_.path().c_str(), 1);
  // Nothing was written to the asset folder, so webauth.txt cannot be found. The error comes
  // straight out of LoginUser, not through a callback in a later frame.
  auto& auth = MakeAuth();
  try {
    auth.LoginUser([](const KeltoUser&) {}, "g1");
    FAIL() << "no error";
  } catch (const KeltoServices::KeltoAuthError& e) {
    EXPECT_STREQ(e.what(),
                 "Deep Link uri is invalid or does not exist. Please generate from \"Window > Kelto Generator > "
                 "Generate Deep Link\" Menu");
  }
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(auth.currentGameIdValue(), "g1");  // the pending login was replaced first
}

TEST_F(AuthTest, DeepLinkStoresTokenAndCallsOnlyTheNewestLogin) {
  setenv("TARNFELL_ASSETS", assets_.path().c_str(), 1);
  WriteAsset("webauth.txt", "tarnfell://auth");
  auto& auth = MakeAuth();
  int first = 0, second = 0;
  std::optional<KeltoUser> got;
  auth.LoginUser([&](const KeltoUser&) { ++first; }, "g0");
  const std::string replaced = auth.pendingReturnAddress();
  auth.LoginUser([&](const KeltoUser& u) { ++second, got = u; }, "g1");
  // The replaced login's state is refused.
  platform::DeepLinks::Deliver(replaced + "?token=" + Token("rs256"));
  // The refused link carried the rs256 token and this one carries es256, so the stored value shows
  // which link was accepted. The parameter without a value in front of the token must not get in
  // the way.
  platform::DeepLinks::Deliver(auth.pendingReturnAddress() + "?flag&token=" + Token("es256"));
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return second > 0; }, 20));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(got, FixtureUser());
  EXPECT_FALSE(auth.loginPending());
  EXPECT_EQ(TokenStore::Load("g1"), Token("es256"));
  EXPECT_EQ(TokenStore::Load("g0"), "");
  // Stored sealed, never in the clear.
  const std::string raw = platform::Settings().GetString("lastKeltoUserToken_g1");
  EXPECT_TRUE(platform::crypto::DeviceCipher::IsSealed(raw));
  EXPECT_EQ(raw.find(Token("es256")), std::string::npos);
}

TEST_F(AuthTest, BadDeepLinksChangeNothingAndTheLoginGoesOn) {
  setenv("TARNFELL_ASSETS", assets_.path().c_str(), 1);
  WriteAsset("webauth.txt", "tarnfell://auth");
  auto& auth = MakeAuth();
  int calls = 0;
  auth.LoginUser([&](const KeltoUser&) { ++calls; }, "g1");
  const std::string back = auth.pendingReturnAddress();
  // The state is the 32 digits after the prefix. It is cut out so that the links below can carry
  // the right state in the wrong place or under the wrong scheme.
  const std::string state = back.substr(std::string("tarnfell://auth/").size(), 32);
  // The first links have the right address but no token, a repeated token, which makes the whole
  // query unreadable, or a token that fails its checks. The later ones carry a good token, so only
  // their address can be the reason for refusing them.
  for (const std::string& link : std::vector<std::string>{
           back, back + "?state=1", back + "?token=" + Token("es256") + "&token=x",
           back + "?token=" + (*fixtures_)["attacks"]["wrongIssuer"].get<std::string>(),
           back + "?token=" + (*fixtures_)["attacks"]["tamperedPayload"].get<std::string>(),
           back + "?token=" + Token("noWallet"),
           // another state, or none
           "tarnfell://auth/" + std::string(32, '0') + "/?token=" + Token("es256"),
           "tarnfell://auth?token=" + Token("es256"), "tarnfell://auth?state=" + state + "&token=" + Token("es256"),
           // another scheme with the right path
           "app://auth/" + state + "/?token=" + Token("es256"),
           "javascript:auth/" + state + "/?token=" + Token("es256")})
    platform::DeepLinks::Deliver(link);
  // Checking a token may have to wait for the key set, so frames must run first. Without them the
  // checks below would pass before a wrong answer had time to arrive.
  integration::PumpFor(engine_, 0.5);
  EXPECT_EQ(calls, 0);
  // Asks for the key itself, because Load gives an empty string both for a missing token and for
  // one it cannot open.
  EXPECT_FALSE(platform::Settings().HasKey("lastKeltoUserToken_g1"));
  // None of them ended the login: the real answer still logs in.
  ASSERT_TRUE(auth.loginPending());
  // This same token was in several of the refused links, so refusing a link must not count its
  // token as used.
  platform::DeepLinks::Deliver(back + "?token=" + Token("es256"));
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return calls > 0; }, 20));
  EXPECT_EQ(TokenStore::Load("g1"), Token("es256"));
}

TEST_F(AuthTest, DeepLinkWithoutPendingLoginIsIgnoredAndLoggedOnce) {
  MakeAuth();
  platform::CapturingLog log;
  // The link is well formed and its token good, which leaves the missing login as the only reason
  // to ignore it.
  platform::DeepLinks::Deliver("tarnfell://auth/" + std::string(32, 'a') + "/?token=" + Token("es256"));
  integration::PumpFor(engine_, 0.2);
  EXPECT_FALSE(platform::Settings().HasKey("lastKeltoUserToken_"));
  size_t said = 0;
  for (const auto& line : log.Lines()) said += line.text.find("no login waits") != std::string::npos;
  EXPECT_EQ(said, 1u);
}

TEST_F(AuthTest, RememberMeIsPerGameId) {
  auto& auth = MakeAuth();
  TokenStore::Save("g1", Token("es256"));
  // An expired token is reported in the same words as a missing one, so the caller cannot tell the
  // two cases apart by the text.
  TokenStore::Save("g2", (*fixtures_)["attacks"]["expired"].get<std::string>());
  std::vector<std::string> events;
  auto ok = [&](const KeltoUser& u) { events.push_back("ok " + u.Name); };
  auto fail = [&](const std::string& why) { events.push_back("fail " + why); };
  auth.LoginUserFromToken("g1", ok, fail);
  auth.LoginUserFromToken("g2", ok, fail);
  auth.LoginUserFromToken("g3", ok, fail);
  // The answers do not come in the order of the calls: g3 is first, then g1 and g2 once their
  // tokens can be checked.
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return events.size() == 3; }, 20));
  // g3 has nothing stored: it answers at once, before the key set arrives.
  EXPECT_EQ(events, (std::vector<std::string>{"fail No previous login found or token not provided", "ok Ada",
                                              "fail No previous login found or token not provided"}));
  // Replacing one game's token leaves the other's alone.
  TokenStore::Save("g2", Token("rs256"));
  EXPECT_EQ(TokenStore::Load("g1"), Token("es256"));
  EXPECT_EQ(TokenStore::Load("g2"), Token("rs256"));
}

TEST_F(AuthTest, StoredTokenSealingRoundTripsAndRejectsTampering) {
  MakeAuth();
  TokenStore::Save("g", Token("es256"));
  const std::string sealed = platform::Settings().GetString("lastKeltoUserToken_g");
  EXPECT_EQ(TokenStore::Load("g"), Token("es256"));
  // The key file is the user's alone.
  struct stat st{};
  ASSERT_EQ(::stat(TokenStore::DeviceKeyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A flipped character anywhere in the sealed value: no stored token.
  for (size_t at : {sealed.size() - 1, sealed.size() / 2, platform::crypto::DeviceCipher::Prefix().size()}) {
    // The three places are the last character, the middle one and the first after the prefix. The
    // prefix stays whole, so the value still counts as sealed and is not taken for a plain token.
    std::string bad = sealed;
    // Writes A, or B where an A already stands, so the character is sure to change.
    bad[at] = bad[at] == 'A' ? 'B' : 'A';
    platform::Settings().SetString("lastKeltoUserToken_g", bad);
    EXPECT_EQ(TokenStore::Load("g"), "") << at;
  }
  // A plain token from before sealing is still read.
  platform::Settings().SetString("lastKeltoUserToken_g", Token("rs256"));
  EXPECT_EQ(TokenStore::Load("g"), Token("rs256"));
  // Another device's key cannot open it.
  platform::Settings().SetString("lastKeltoUserToken_g", sealed);
  // Removing the key file stands in for moving to another device. It works only as long as Load
  // goes back to the file instead of keeping the key in memory.
  std::filesystem::remove(TokenStore::DeviceKeyFile());
  EXPECT_EQ(TokenStore::Load("g"), "");
}

TEST_F(AuthTest, LoopbackReturnLogsInOnTheMainThread) {
  const int port = sdktest::FreePort();
  // Set after SetUp has reset the environment and before LoginUser builds its return address from
  // it. No webauth.txt is written, as this path does not need one.
  KeltoConsts::ServicesEnv::HttpListenerUrl = "http://127.0.0.1:" + std::to_string(port) + "/auth/";
  setenv("TARNFELL_ASSETS", assets_.path().c_str(), 1);
  WriteAsset("HttpResponse.html", "<p>You may close this tab.</p>");
  auto& auth = MakeAuth();
  auth.useLoopbackListener = true;
  std::optional<KeltoUser> got;
  auth.LoginUser([&](const KeltoUser& u) { got = u; }, "g1");
  // The listener must be up by the time LoginUser returns, since the browser may come back at any
  // moment after that.
  ASSERT_TRUE(auth.listening());
  const std::string back = auth.pendingReturnAddress();
  EXPECT_EQ(back.rfind(KeltoConsts::ServicesEnv::HttpListenerUrl, 0), 0u) << back;
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], "https://login.test/?success_url=" + back + "&game_id=g1");
  // The browser comes back with the token.
  auto request = platform::WebRequest::Get(back + "?token=" + Token("es256"));
  request->Send();
  // The request is sent from this same process, so the wait has to keep the frames running. It
  // waits for both ends because the login callback and the HTTP reply may finish in either order.
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return got && request->isDone(); }, 20));
  EXPECT_EQ(*got, FixtureUser());
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "<p>You may close this tab.</p>");
  EXPECT_EQ(TokenStore::Load("g1"), Token("es256"));
  EXPECT_FALSE(auth.listening());  // the login is over, and so is the listener
}

TEST_F(AuthTest, FacadeRemembersTheLastUserBeforeReturningOnceTheKeySetIsCached) {
  KeltoServices::KeltoCore core("g1");
  TokenStore::Save("g1", Token("es256"));
  int raised = 0, completed = 0;
  core.OnUserProfileLoaded.Add(this, [&](const KeltoUser&) { ++raised; });
  // The first check fetches the key set, so it answers in a later frame.
  core.AuthenticateLastUser([&](const KeltoUser&) { ++completed; });
  EXPECT_EQ(completed, 0);
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return completed == 1; }, 20));
  // A call that brings its own callback does not raise the event. The call without one below does,
  // which takes raised to 1, where it stays to the end of the test.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(core.CurrentUser, FixtureUser());
  // Cached, in memory and on disk: the next ones report before returning.
  core.AuthenticateLastUser();
  EXPECT_EQ(raised, 1);
  KeltoServices::TokenVerifier::Shared().ClearCache();
  core.AuthenticateLastUser([&](const KeltoUser&) { ++completed; });
  EXPECT_EQ(completed, 2);
  // Three checks cost one request: the second used the key set in memory, and the third, after
  // ClearCache, the copy on disk.
  EXPECT_EQ(server_->requestCount(), 1);

  KeltoServices::KeltoCore other("g2");
  std::string failure;
  // With no token stored there is nothing to verify, so the failure arrives before the call
  // returns. The facade puts its own words in front of the reason.
  other.AuthenticateLastUser({}, [&](const std::string& why) { failure = why; });
  EXPECT_EQ(failure, "Failed to authenticate last user: No previous login found or token not provided");
  EXPECT_FALSE(other.CurrentUser);
  EXPECT_EQ(raised, 1);
  // Each facade has its own services object, kept across scene loads.
  EXPECT_NE(KeltoServices::KeltoCoreAccess::ServicesObject(core), KeltoServices::KeltoCoreAccess::ServicesObject(other));
  EXPECT_EQ(KeltoServices::KeltoCoreAccess::ServicesObject(core)->name(), "KeltoServices");
}

}  // namespace
