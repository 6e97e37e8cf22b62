// The login by redirect of a program in a web page, with a stand-in page:
// the way out to the login page, the return to a fresh start of the page,
// and returns that are not the pending login's.

#include <gtest/gtest.h>

#include "platform/browser/browser.h"
#include "platform/browser/page.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/page_return.h"
#include "sdk/auth/token_store.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/services_env.h"
#include "tests/common/fake_page.h"
#include "tests/common/scratch.h"
#include "tests/integration/frame_pump.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using KeltoEntities::KeltoUser;
using KeltoServices::KeltoAuth;
using KeltoServices::kPendingPageLoginKey;
using KeltoServices::TokenStore;

// Goes to the Node fixtures as well as to the verifier, so the tokens carry the issuer the
// verifier is set to expect.
constexpr const char* kIssuer = "https://issuer.tarnfell.test";
// Already has a query, so the login's state is joined with "&state=" and not "?state=". Its %2F
// escapes must come through a login unchanged, since the tests compare the whole address.
constexpr const char* kPage = "http://127.0.0.1:8080/?kelto=%2Fkelto.json&store=a";

// An empty `state` or `token` in the table means none was read. Names are unescaped before they
// are matched, so st%61te counts as state, while statefoo and xtoken stay where they are. A
// repeated name voids both values, yet every copy still leaves the address.
TEST(PageReturnTest, TheReturnIsReadAndTakenOutOfTheAddress) {
  const struct {
    const char* address;
    const char* state;
    const char* token;
    bool repeated;
    const char* left;
  } cases[] = {
      {"http://h/?scene=Menu&state=ab&token=x.y.z", "ab", "x.y.z", false, "http://h/?scene=Menu"},
      {"http://h/?token=x.y.z&scene=Menu&state=ab#frag", "ab", "x.y.z", false, "http://h/?scene=Menu"},
      {"http://h/?state=ab&token=x&token=y", "", "", true, "http://h/"},
      {"http://h/?state=a&state=b&token=x", "", "", true, "http://h/"},
      {"http://h/?state=ab", "ab", "", false, "http://h/"},
      {"http://h/?st%61te=ab&token=%41", "ab", "A", false, "http://h/"},
      {"http://h/?statefoo=1&xtoken=2", "", "", false, "http://h/?statefoo=1&xtoken=2"},
      {"http://h/", "", "", false, "http://h/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const auto back = KeltoServices::ReadPageReturn(c.address);
    EXPECT_EQ(back.state, c.state);
    EXPECT_EQ(back.token, c.token);
    EXPECT_EQ(back.repeated, c.repeated);
    EXPECT_EQ(back.address, c.left);
    // A repeated return has neither state nor token to show, so any() must count the repetition
    // too, or such a return would look like a plain start.
    EXPECT_EQ(back.any(), c.repeated || *c.state || *c.token);
  }
  // A new login's return drops an earlier one's state and token.
  EXPECT_EQ(KeltoServices::PageReturnAddress("http://h/?a=1&state=old&token=t", "new"), "http://h/?a=1&state=new");
  // Without a query the state opens one with "?"; with a query it is joined with "&".
  EXPECT_EQ(KeltoServices::PageReturnAddress("http://h/", "new"), "http://h/?state=new");
  // The percent sign is escaped as well: %2F becomes %252F, so decoding once gives back the
  // address exactly as it was.
  EXPECT_EQ(KeltoServices::EscapeQueryValue("http://h/?a=1&b=%2F x~"), "http%3A%2F%2Fh%2F%3Fa%3D1%26b%3D%252F%20x~");
  // Session text that is not a pending login reads as none.
  for (const char* text : {"", "{", "[]", R"({"state":"s","gameId":"g"})", R"({"state":1,"gameId":"g","until":2})"})
    EXPECT_FALSE(KeltoServices::ReadPending(text)) << text;
  const auto pending = KeltoServices::ReadPending(KeltoServices::PendingText({"s", "g", 42}));
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->state, "s");
  EXPECT_EQ(pending->gameId, "g");
  EXPECT_EQ(pending->until, 42);
}

class PageLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures_ = &sdktest::NodeFixtures(kIssuer);
    // A failed Node run gives a null JSON value. Stopping here keeps the key server and the token
    // lookups from reading into it.
    ASSERT_FALSE(fixtures_->is_null());
    // The handler runs on the server's thread and reads the fixtures through `this`, so they must
    // be loaded before the server starts.
    keys_ = std::make_unique<sdktest::TestServer>([this](const sdktest::TestServer::Seen&) {
      return sdktest::TestServer::Reply{200, (*fixtures_)["jwks"].dump()};
    });
    // The verifier is one object for the whole process, and the key server has a new port in each
    // test, so what an earlier test left goes first.
    KeltoServices::TokenVerifier::Shared().ClearCache();
    KeltoServices::TokenVerifier::Shared().SetIssuer(kIssuer, keys_->Url("/jwks"));
    // The tests share the es256 token. If its login in one test were remembered, another test
    // would see it refused as used and not for the reason under test.
    KeltoAuth::ForgetUsedTokensForTests();
    KeltoConsts::ServicesEnv::ResetToDefaults();
    KeltoConsts::ServicesEnv::AuthServiceUrl = "https://login.test/";
    // A port nothing listens on: a login that tried the loopback would fail.
    KeltoConsts::ServicesEnv::HttpListenerUrl = "http://127.0.0.1:1/auth/";
    // Records the address in place of opening a browser; returning true reports that the opening
    // worked.
    platform::SetUrlOpener([this](std::string_view url) {
      opened_.emplace_back(url);
      return true;
    });
    platform::page::SetForTests(&page_);
    // Comes last, so the first auth component starts with the page, the opener and the service
    // addresses in place.
    Restart();
  }
  void TearDown() override {
    // These hooks outlive the fixture but point into it: the page is a member and the opener
    // captures `this`. They must be taken back before the members go.
    platform::page::SetForTests(nullptr);
    platform::SetUrlOpener({});
    KeltoServices::TokenVerifier::Shared().SetIssuer(std::nullopt, std::nullopt);
    KeltoConsts::ServicesEnv::ResetToDefaults();
  }

  std::string Token(const char* name) const { return (*fixtures_)["tokens"][name]; }
  std::string Attack(const char* name) const { return (*fixtures_)["attacks"][name]; }

  // A fresh start of the page: a new auth component.
  void Restart() {
    // Only the component is replaced. The page's address and session, and the stored token, carry
    // over as they do when a browser loads a page again. There is nothing to destroy on the call
    // from SetUp.
    if (auth_) platform::Destroy(auth_->gameObject());
    auth_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoAuth>();
    engine_.Step(0.016f);
  }
  void Login(const std::string& gameId = "g1") {
    auth_->LoginUser([this](const KeltoUser& u) { users_.push_back(u); }, gameId,
                     [this](const std::string& why) { failures_.push_back(why); });
  }
  // Gives an empty string when the session holds no readable pending login.
  std::string PendingState() {
    const auto pending = KeltoServices::ReadPending(page_.session[std::string(kPendingPageLoginKey)]);
    return pending ? pending->state : "";
  }
  // The start's remember-me, which reads a return first; steps until it answers.
  void StartLogsIn(const std::string& gameId = "g1") {
    // Either list growing ends the wait, so a refusal is an answer too. A failed ASSERT leaves
    // only this helper, not the test, which is why callers check the list sizes again before
    // reading an element.
    const size_t before = users_.size() + failures_.size();
    auth_->LoginUserFromToken(gameId, [this](const KeltoUser& u) { users_.push_back(u); },
                              [this](const std::string& why) { failures_.push_back(why); });
    ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return users_.size() + failures_.size() > before; }, 20));
  }

  tests::ScratchData data_;
  const nlohmann::json* fixtures_ = nullptr;
  std::unique_ptr<sdktest::TestServer> keys_;
  tests::FakePage page_{kPage};
  std::vector<std::string> opened_;
  std::vector<KeltoUser> users_;
  std::vector<std::string> failures_;
  // Declared after the lists and the page, so it is destroyed before them, while what the login
  // callbacks write to still exists.
  platform::Engine engine_;
  // Not owned: it lives on an object of engine_, and each Restart points it at a new component.
  KeltoAuth* auth_ = nullptr;
};

TEST_F(PageLoginTest, TheLoginLeavesForTheIssuerAndItsReturnLogsInOnceThenTheStoredTokenDoes) {
  Login();
  const std::string state = PendingState();
  // The state is text with two characters for each byte.
  ASSERT_EQ(state.size(), 2 * KeltoAuth::kStateBytes);
  EXPECT_FALSE(auth_->listening());
  const std::string back = std::string(kPage) + "&state=" + state;
  EXPECT_EQ(auth_->pendingReturnAddress(), back);
  ASSERT_EQ(opened_.size(), 1u);
  // The return address is escaped as a whole, so its own "?" and "&" cannot be taken for parts of
  // the login page's query.
  EXPECT_EQ(opened_[0], "https://login.test/?success_url=" + KeltoServices::EscapeQueryValue(back) + "&game_id=g1");
  EXPECT_TRUE(failures_.empty());
  // A second login replaces the first one's state.
  Login();
  EXPECT_NE(PendingState(), state);
  // `back` ends in the first login's state. The return below cuts off that many characters and
  // puts this state in their place before adding the token.
  const std::string current = PendingState();

  // The issuer sends the page back; the page starts again.
  page_.address = back.substr(0, back.size() - state.size()) + current + "&token=" + Token("es256");
  Restart();
  StartLogsIn();
  ASSERT_EQ(users_.size(), 1u) << (failures_.empty() ? "" : failures_[0]);
  EXPECT_EQ(users_[0].Name, "Ada");
  EXPECT_EQ(page_.address, kPage);
  // The pending login is used up and the address is bare again, so the reload below has only the
  // stored token to log in with.
  EXPECT_TRUE(page_.session.empty());
  EXPECT_EQ(TokenStore::Load("g1"), Token("es256"));
  EXPECT_FALSE(auth_->loginPending());

  // A reload: remember-me, from the stored token.
  Restart();
  StartLogsIn();
  // This is the same es256 token as before: having logged in through a return does not bar it as
  // the stored token.
  ASSERT_EQ(users_.size(), 2u);
  EXPECT_EQ(users_[1].Name, "Ada");
  EXPECT_TRUE(failures_.empty());
}

TEST_F(PageLoginTest, AReturnThatIsNotThePendingLoginsIsIgnoredLoggedAndTakenOutOfTheAddress) {
  const std::string token = Token("es256");
  // Stands for a state that this page never handed out.
  const std::string other(32, 'f');
  const struct {
    const char* what;
    bool pending;           // a login is started first
    std::string query;      // added to the page; "S" stands for the pending state
    std::string session;    // replaces the pending login when set
  } cases[] = {
      {"a token with no pending login", false, "&state=" + other + "&token=" + token, ""},
      {"a token without a state", true, "&token=" + token, ""},
      {"a token for another state", true, "&state=" + other + "&token=" + token, ""},
      {"a repeated token", true, "&state=S&token=" + token + "&token=" + token, ""},
      {"a state without a token", true, "&state=S", ""},
      {"a login of another game", true, "&state=S&token=" + token,
       KeltoServices::PendingText({"S", "g2", INT64_MAX})},
      {"a login past its timeout", true, "&state=S&token=" + token, KeltoServices::PendingText({"S", "g1", 1})},
      {"an unreadable pending login", true, "&state=S&token=" + token, "{"},
      {"a bad signature", true, "&state=S&token=" + Attack("tamperedPayload"), ""},
      {"an unsigned token", true, "&state=S&token=" + Attack("algNone"), ""},
  };
  // Each case spoils one thing. The g2 session has the latest possible end, so only its game is
  // wrong; the one ending at 1 has the right game and state, so only its time is. users_ is never
  // emptied, so a login in an earlier case would show in the later ones too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page_.session.clear();
    page_.address = kPage;
    if (c.pending) Login();
    // Read before the session may be overwritten below, because afterwards the text may be
    // unreadable.
    const std::string state = PendingState();
    // Puts the real state in for the mark S, which is quoted in session text and follows "state="
    // in a query. With state ab12, "state=S&token=x" becomes "state=ab12&token=x".
    auto fill = [&](std::string text) {
      for (size_t at; (at = text.find("\"S\"")) != std::string::npos;) text.replace(at, 3, "\"" + state + "\"");
      if (const size_t at = text.find("state=S"); at != std::string::npos) text.replace(at, 7, "state=" + state);
      return text;
    };
    if (!c.session.empty()) page_.session[std::string(kPendingPageLoginKey)] = fill(c.session);
    page_.address = std::string(kPage) + fill(c.query);
    Restart();
    // Starts after the restart, so the refusal looked for below must be logged by the remember-me
    // call itself.
    platform::CapturingLog log;
    failures_.clear();
    StartLogsIn();
    EXPECT_TRUE(users_.empty());
    ASSERT_EQ(failures_.size(), 1u);
    // The caller hears only the usual answer for no stored login; that a return was refused
    // appears in the log alone.
    EXPECT_EQ(failures_[0], KeltoAuth::NoStoredLoginMessage);
    EXPECT_TRUE(log.Contains("a login answer was refused")) << c.what;
    // A token is a credential, so the refusal may be logged but not the token's text.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    EXPECT_EQ(page_.address, kPage);
    EXPECT_TRUE(page_.session.empty());
    EXPECT_FALSE(auth_->loginPending());
  }
  // The refused tokens were not stored either, or the next start would try one as remember-me.
  EXPECT_FALSE(platform::Settings().HasKey("lastKeltoUserToken_g1"));
}

TEST_F(PageLoginTest, ATokenThatLoggedInOnceDoesNotLogInAgainThroughAnotherReturn) {
  Login();
  // The pending return address already carries the right state, so adding a token makes a complete
  // return.
  page_.address = auth_->pendingReturnAddress() + "&token=" + Token("jtiFirst");
  Restart();
  StartLogsIn();
  ASSERT_EQ(users_.size(), 1u);
  // The stored token is another one: a replay must not log in even so.
  TokenStore::Save("g1", "");
  for (const char* replay : {"jtiFirst", "jtiAgain"}) {
    SCOPED_TRACE(replay);
    // A new login gives each replay a matching state, leaving the token's earlier use as the only
    // ground for refusal. jtiAgain is refused as used as well, though only jtiFirst was sent in
    // the login that worked.
    Login();
    page_.address = auth_->pendingReturnAddress() + "&token=" + Token(replay);
    Restart();
    platform::CapturingLog log;
    StartLogsIn();
    // Still the one user of the first login.
    EXPECT_EQ(users_.size(), 1u);
    EXPECT_TRUE(log.Contains("used for a login before"));
  }
}

}  // namespace
