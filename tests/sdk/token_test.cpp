// Id tokens signed by jose (tests/sdk/node/fixtures.cjs), checked by our
// verifier against a key set served on loopback.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "sdk/auth/convert.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/player_address.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using KeltoServices::KeltoAuth;
using KeltoServices::TokenVerifier;
using nlohmann::json;

// The fixtures are made for this issuer and the verifier is told to expect it, so both take it
// from here. Nothing is fetched from this address; the keys come from the loopback server.
constexpr const char* kIssuer = "https://issuer.tarnfell.test";

class TokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures_ = &sdktest::NodeFixtures(kIssuer);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use null
    // fixtures.
    ASSERT_FALSE(fixtures_->is_null());
    jwks_ = (*fixtures_)["jwks"].dump();
    server_ = std::make_unique<sdktest::TestServer>([this](const sdktest::TestServer::Seen&) {
      // The handler runs on a server thread while ServeKeys may be replacing jwks_ from the test.
      std::lock_guard lock(mutex_);
      return sdktest::TestServer::Reply{200, jwks_};
    });
    // The verifier is shared by the whole process. Keys kept from an earlier test would answer in
    // place of this server and upset the request counts.
    verifier().ClearCache();
    verifier().SetIssuer(kIssuer, server_->Url("/.well-known/jwks.json"));
    auth_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoAuth>();
  }
  // Withdraws both settings, since the shared verifier outlives this fixture's server.
  void TearDown() override { verifier().SetIssuer(std::nullopt, std::nullopt); }

  static TokenVerifier& verifier() { return TokenVerifier::Shared(); }
  std::string Token(const char* name) const { return (*fixtures_)["tokens"][name]; }
  // Changes only what the next fetch receives; keys the verifier has already cached stay in use.
  void ServeKeys(const json& keys) {
    std::lock_guard lock(mutex_);
    jwks_ = json{{"keys", keys}}.dump();
  }

  std::optional<KeltoEntities::KeltoUser> Check(const std::string& token, std::string* why = nullptr) {
    return sdktest::CheckToken(engine_, *auth_, token, why);
  }

  tests::ScratchData data_;  // the key set's disk cache lives in the data folder
  const json* fixtures_ = nullptr;
  std::mutex mutex_;
  std::string jwks_;
  std::unique_ptr<sdktest::TestServer> server_;
  platform::Engine engine_;
  KeltoAuth* auth_ = nullptr;
};

TEST_F(TokenTest, SignedTokensGiveTheUser) {
  const json& u = (*fixtures_)["user"];
  const KeltoEntities::KeltoUser want(u["name"], u["email"], u["profileImageUrl"], u["publicKey"]);
  for (const char* name : {"es256", "rs256", "mixedCase", "expiredInLeeway", "noKid", "twoWallets"}) {
    std::string why;
    const auto user = Check(Token(name), &why);
    ASSERT_TRUE(user) << name << ": " << why;
    EXPECT_EQ(*user, want) << name;
  }
}

TEST_F(TokenTest, AttacksOfRfc8725GiveNoUser) {
  for (const auto& [name, token] : (*fixtures_)["attacks"].items()) {
    std::string why;
    EXPECT_FALSE(Check(token.get<std::string>(), &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
  std::string why;
  EXPECT_FALSE(Check((*fixtures_)["attacks"]["noExp"].get<std::string>(), &why));
  EXPECT_EQ(why, "the token has no \"exp\"");
  for (const char* junk : {"", ".", "..", "a.b.c", "e30.e30.", "not a token"})
    EXPECT_FALSE(Check(junk)) << junk;
}

TEST_F(TokenTest, VerifiedPayloadWithoutWalletRaises) {
  ASSERT_TRUE(Check(Token("es256")));  // the key set at hand: the check answers at once
  EXPECT_THROW(auth_->HandleToken(Token("noWallet")), KeltoServices::TokenPayloadError);
  std::string why;
  EXPECT_FALSE(Check(Token("noWallet"), &why));
  EXPECT_NE(why.find("no wallet"), std::string::npos) << why;
}

TEST_F(TokenTest, KeySetIsCachedAndFetchedAgainForAnUnknownKey) {
  const json keys = (*fixtures_)["jwks"]["keys"];
  int64_t now = std::time(nullptr);
  verifier().SetClock([&] { return now; });
  ServeKeys(json::array({keys[0]}));  // the ES256 key only
  ASSERT_TRUE(Check(Token("es256")));
  ASSERT_TRUE(Check(Token("es256")));
  EXPECT_EQ(server_->requestCount(), 1);
  // The issuer rotates in its RSA key: within the cooldown the cache answers...
  ServeKeys(keys);
  EXPECT_FALSE(Check(Token("rs256")));
  EXPECT_EQ(server_->requestCount(), 1);
  // ...after it, one more fetch finds the key.
  now += TokenVerifier::kRefetchCooldownSeconds;
  EXPECT_TRUE(Check(Token("rs256")));
  EXPECT_EQ(server_->requestCount(), 2);
  // Made-up key ids cost no further fetches in the cooldown, and give no user.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Check((*fixtures_)["attacks"]["unknownKey"].get<std::string>()));
  EXPECT_EQ(server_->requestCount(), 2);
  verifier().SetClock([] { return int64_t(std::time(nullptr)); });
}

TEST_F(TokenTest, UnreachableKeySetGivesNoUser) {
  verifier().SetIssuer(kIssuer, "http://127.0.0.1:" + std::to_string(sdktest::FreePort()) + "/jwks.json");
  std::string why;
  EXPECT_FALSE(Check(Token("es256"), &why));
  EXPECT_NE(why.find("cannot fetch the key set"), std::string::npos) << why;
}

TEST_F(TokenTest, ExpiryAndNotBeforeHonourSixtySecondsOfLeeway) {
  // exp = now + 3600 in the fixtures: a clock past it by less than the leeway accepts.
  const int64_t now = std::time(nullptr);
  for (const auto& [offset, accepted] : std::vector<std::pair<int64_t, bool>>{
           {0, true}, {3600 + 30, true}, {3600 + 61, false}, {3600 + 7200, false}}) {
    verifier().SetClock([=] { return now + offset; });
    EXPECT_EQ(Check(Token("es256")).has_value(), accepted) << offset;
  }
  verifier().SetClock([=] { return now + 3600 - 30; });  // nbf of now + 3600 is 30 s away
  EXPECT_TRUE(Check((*fixtures_)["attacks"]["notYetValid"].get<std::string>()));
  verifier().SetClock([] { return int64_t(std::time(nullptr)); });
}

TEST_F(TokenTest, AudienceIsCheckedOnlyWhenConfigured) {
  const struct {
    const char* audience;
    const char* token;
    bool accepted;
  } cases[] = {
      {"", "es256", true},           // unset: "aud" is read and not used
      {"", "audiences", true},
      {"tarnfell", "es256", true},   // "aud": "tarnfell"
      {"tarnfell", "audiences", true},  // an array that holds it
      {"other-game", "audiences", true},
      {"another", "es256", false},
      {"another", "audiences", false},
      {"tarnfell", "mixedCase", false},  // no "aud" at all
  };
  for (const auto& c : cases) {
    KeltoConsts::ServicesEnv::AuthAudience = c.audience;
    std::string why;
    EXPECT_EQ(Check(Token(c.token), &why).has_value(), c.accepted) << c.audience << " " << c.token << ": " << why;
    if (!c.accepted) {
      EXPECT_NE(why.find("audience"), std::string::npos) << why;
    }
  }
  KeltoConsts::ServicesEnv::AuthAudience = "";
}

TEST(PlayerAddress, MatchesEthersForRandomKeysInBothForms) {
  const json& f = sdktest::NodeFixtures(kIssuer);
  ASSERT_FALSE(f.is_null());
  // Keeps the loop below from passing on a short or empty list.
  ASSERT_GE(f["addresses"].size(), 20u);
  for (const auto& a : f["addresses"]) {
    const std::string want = a["address"];
    // The compressed, uncompressed and 0x-prefixed forms of a key must all give the same text,
    // letter case included.
    EXPECT_EQ(KeltoUtils::PlayerAddress(a["compressed"].get<std::string>()), want);
    EXPECT_EQ(KeltoUtils::PlayerAddress(a["uncompressed"].get<std::string>()), want);
    EXPECT_EQ(KeltoUtils::PlayerAddress("0x" + a["compressed"].get<std::string>()), want);
  }
  EXPECT_EQ(KeltoUtils::PlayerAddress(f["user"]["publicKey"].get<std::string>()), f["user"]["address"]);
}

TEST(PlayerAddress, RejectsWhatIsNotAPublicKey) {
  // Covers empty input, a prefix alone, a key that is too short, and text that is not hex. The 66
  // f's have the length of a compressed key, but ff is not a valid first byte.
  for (const std::string& bad : {std::string(), std::string("02"), std::string("0211"), std::string("zz"), std::string(66, 'f')})
    EXPECT_THROW(KeltoUtils::PlayerAddress(bad), KeltoUtils::FormatError) << bad;
  // x = 0 is not on the curve.
  EXPECT_THROW(KeltoUtils::PlayerAddress("02" + std::string(64, '0')), KeltoUtils::FormatError);
}

}  // namespace
