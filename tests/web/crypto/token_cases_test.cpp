// The token and address cases of the desktop's SDK tests (the same signed
// fixtures, tests/sdk/node/fixtures.cjs), checked by the web build's own
// verifier: compiled to WebAssembly and run under Node. The key set comes
// from memory instead of a server; the claim checks and signatures are the
// page's. Run: node token_cases_web.js FIXTURES.json

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/crypto/device_cipher.h"
#include "platform/crypto/jws_signature.h"
#include "platform/crypto/player_address.h"
#include "platform/ethereum/keccak.h"
#include "sdk/auth/base64_url_decoder.h"
#include "sdk/auth/convert.h"
#include "sdk/auth/player_address.h"
#include "sdk/auth/token_user.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/services_env.h"

namespace {

using KeltoServices::TokenVerifier;
using nlohmann::json;

constexpr const char* kIssuer = "https://issuer.tarnfell.test";
// Filled by `main` before the tests run, so it must be read inside test bodies or fixture members
// and not while globals are being initialised.
json g_fixtures;

// Every test gets a new fixture object, and with it a new verifier, so a clock set in one test
// does not reach the next. `AuthAudience` is global and would carry over, which is why it is
// cleared both before and after each test.
class WebTokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_fixtures.is_object()) << "no fixtures: run with the output of fixtures.cjs as argument";
    // The fetcher ignores the location it is given and calls `done` before returning. `Check`
    // depends on this, because it reads the answer as soon as the verifier's call returns.
    verifier_.SetFetcher([this](const std::string&, TokenVerifier::FetchDone done) { done(jwks_, ""); });
    verifier_.SetIssuer(kIssuer, "memory:jwks.json");
    verifier_.SetCacheFile({});
    KeltoConsts::ServicesEnv::AuthAudience = "";
  }
  void TearDown() override { KeltoConsts::ServicesEnv::AuthAudience = ""; }

  // A name that is not in the fixtures gives a JSON null, and converting that to a string throws,
  // so a misspelt name fails the test instead of checking an empty token.
  std::string Token(const char* name) const { return g_fixtures["tokens"][name]; }
  std::string Attack(const char* name) const { return g_fixtures["attacks"][name]; }

  // As the login does: the checks, then the user of the payload.
  std::optional<KeltoEntities::KeltoUser> Check(const std::string& token, std::string* why = nullptr) {
    // Stays empty both when the verifier refuses the token and when the payload yields no user.
    // The two cases differ only in the text left in `why`.
    std::optional<KeltoEntities::KeltoUser> user;
    bool answered = false;
    // The callback writes to locals by reference, which is valid only because it runs before this
    // function returns.
    verifier_.Check(token, [&](std::optional<json> payload, std::string reason) {
      answered = true;
      if (why) *why = reason;
      if (!payload) return;
      try {
        user = KeltoServices::UserFromPayload(*payload);
      } catch (const std::exception& e) {
        // The exception's text replaces the verifier's reason, so callers find either kind of
        // refusal in the same place.
        if (why) *why = e.what();
      }
    });
    // Without this, a callback that never ran would look just like a refused token, and the tests
    // that expect a refusal would pass.
    EXPECT_TRUE(answered) << "the key set is in memory: the check answers at once";
    return user;
  }

  // Declared before `verifier_`, so it is destroyed after it and the fetcher's captured `this` can
  // still reach the key set for as long as the verifier lives.
  std::optional<std::string> jwks_ = g_fixtures["jwks"].dump();
  TokenVerifier verifier_;
};

TEST_F(WebTokenTest, SignedTokensGiveTheUser) {
  const json& u = g_fixtures["user"];
  const KeltoEntities::KeltoUser want(u["name"], u["email"], u["profileImageUrl"], u["publicKey"]);
  // All of these variants must lead to the same user, compared as a whole and not field by field.
  for (const char* name : {"es256", "rs256", "mixedCase", "expiredInLeeway", "noKid", "twoWallets"}) {
    std::string why;
    const auto user = Check(Token(name), &why);
    ASSERT_TRUE(user) << name << ": " << why;
    EXPECT_EQ(*user, want) << name;
  }
}

TEST_F(WebTokenTest, AttacksGiveNoUser) {
  // Goes through whatever the fixtures hold under `attacks`, so a new entry there is covered
  // without a change here. A reason is required as well as the refusal.
  for (const auto& [name, token] : g_fixtures["attacks"].items()) {
    std::string why;
    EXPECT_FALSE(Check(token.get<std::string>(), &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
  std::string why;
  EXPECT_FALSE(Check(Attack("noExp"), &why));
  EXPECT_EQ(why, "the token has no \"exp\"");
  // This one is kept among the tokens and not the attacks, so the loop above does not reach it.
  EXPECT_FALSE(Check(Token("noWallet"), &why));
  EXPECT_NE(why.find("no wallet"), std::string::npos) << why;
  for (const char* junk : {"", ".", "..", "a.b.c", "e30.e30.", "not a token"}) EXPECT_FALSE(Check(junk)) << junk;
}

// The offsets count from the time of this test, while `exp` was set when the fixtures were made,
// so their age adds to the overrun. With fixtures made 10 s ago, the clock at 3600 + 30 stands 40
// s past `exp`. They therefore have to be fresh for the second case to stay within the leeway.
TEST_F(WebTokenTest, ExpiryAndNotBeforeHonourTheLeeway) {
  const int64_t now = std::time(nullptr);
  // exp = now + 3600 in the fixtures.
  for (const auto& c : std::vector<std::pair<int64_t, bool>>{
           {0, true}, {3600 + 30, true}, {3600 + 61, false}, {3600 + 7200, false}}) {
    const int64_t at = now + c.first;
    // The clock returns a fixed second, so time passing during the check cannot move a case over
    // the limit.
    verifier_.SetClock([at] { return at; });
    EXPECT_EQ(Check(Token("es256")).has_value(), c.second) << c.first;
  }
  // The same token is refused under the real clock in the attacks test. Here the clock stands 30 s
  // short of an hour ahead, and the leeway lets it through.
  verifier_.SetClock([=] { return now + 3600 - 30; });
  EXPECT_TRUE(Check(Attack("notYetValid")));
}

// The `audiences` token passes for `tarnfell` and for `other-game`, so one match is enough.
// `mixedCase` is accepted while no audience is configured and refused once one is.
TEST_F(WebTokenTest, AudienceIsCheckedOnlyWhenConfigured) {
  const struct {
    const char* audience;
    const char* token;
    bool accepted;
  } cases[] = {
      {"", "es256", true},          {"tarnfell", "es256", true},     {"tarnfell", "audiences", true},
      {"other-game", "audiences", true}, {"another", "es256", false}, {"another", "audiences", false},
      {"tarnfell", "mixedCase", false},
  };
  for (const auto& c : cases) {
    KeltoConsts::ServicesEnv::AuthAudience = c.audience;
    std::string why;
    EXPECT_EQ(Check(Token(c.token), &why).has_value(), c.accepted) << c.audience << " " << c.token << ": " << why;
  }
}

// The signature step alone: what reaches it with a key of the set.
TEST(WebJwsSignature, RefusesKeysAndSignaturesOfTheWrongForm) {
  // Relies on the order of the fixtures' key set: the elliptic curve key first, the RSA key
  // second.
  const json es = g_fixtures["jwks"]["keys"][0], rs = g_fixtures["jwks"]["keys"][1];
  const std::string token = g_fixtures["tokens"]["es256"];
  // The signature covers the header and payload with the dot between them, which is everything
  // before the last dot.
  const auto dot = token.rfind('.');
  const auto sig = KeltoUtils::Convert::DecodeBase64(KeltoUtils::Base64UrlDecoder::ToBase64(token.substr(dot + 1)));
  const std::string input = token.substr(0, dot);
  std::string why;
  // The unchanged parts must verify first. Otherwise the refusals below could come from a bad
  // setup and not from the one thing each case changes.
  ASSERT_TRUE(platform::crypto::VerifyJwsSignature(es, "ES256", input, sig, &why)) << why;

  json offCurve = es;
  // The coordinate keeps its proper form and length, so only a check of the point itself can
  // refuse the key.
  offCurve["y"] = offCurve["x"];
  json shortRsa = rs;
  // Each base64url character carries 6 bits: 171 of them give 1026, which is 128 whole bytes and 2
  // spare bits.
  shortRsa["n"] = std::string(rs["n"]).substr(0, 171);  // 1024 bits
  auto flipped = sig;
  // One bit changes and the length stays the same, so this case gets past a length check, unlike
  // the 63-byte one.
  flipped[10] ^= 1;
  const struct {
    const char* what;
    json key;
    const char* alg;
    std::vector<uint8_t> signature;
  } cases[] = {
      {"point off the curve", offCurve, "ES256", sig},
      {"RSA key under 2048 bits", shortRsa, "RS256", sig},
      {"RSA key for ES256", rs, "ES256", sig},
      {"HMAC", es, "HS256", sig},
      {"a changed signature", es, "ES256", flipped},
      {"a short signature", es, "ES256", std::vector<uint8_t>(sig.begin(), sig.begin() + 63)},
  };
  for (const auto& c : cases) {
    // Cleared for each case, or a reason left from the one before would satisfy the check below.
    why.clear();
    EXPECT_FALSE(platform::crypto::VerifyJwsSignature(c.key, c.alg, input, c.signature, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(WebPlayerAddress, MatchesEthersForRandomKeysInBothForms) {
  // Guards against a short or empty list, with which the loop would pass after checking little or
  // nothing.
  ASSERT_GE(g_fixtures["addresses"].size(), 20u);
  for (const auto& a : g_fixtures["addresses"]) {
    const std::string want = a["address"];
    EXPECT_EQ(KeltoUtils::PlayerAddress(a["compressed"].get<std::string>()), want);
    EXPECT_EQ(KeltoUtils::PlayerAddress(a["uncompressed"].get<std::string>()), want);
  }
  EXPECT_EQ(KeltoUtils::PlayerAddress(g_fixtures["user"]["publicKey"].get<std::string>()), g_fixtures["user"]["address"]);
  // Covers an empty text, one that is too short, and two with the 66 digits of a compressed key
  // that still must be refused.
  for (const std::string& bad : {std::string(), std::string("0211"), std::string(66, 'f'), "02" + std::string(64, '0')})
    EXPECT_THROW(KeltoUtils::PlayerAddress(bad), KeltoUtils::FormatError) << bad;
}

// Contract calls name functions by the first four bytes of the hash.
TEST(WebKeccak, GivesEthereumsHashesAndSelectors) {
  const auto hex = [](std::span<const uint8_t> bytes) {
    std::string out;
    // Appends the high half of the byte and then the low half, so 0xa9 becomes "a9".
    for (uint8_t b : bytes) out += {"0123456789abcdef"[b >> 4], "0123456789abcdef"[b & 15]};
    return out;
  };
  const struct {
    std::string text;
    const char* hash;
  } cases[] = {
      {"", "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
      {"transfer(address,uint256)", "a9059cbb2ab09eb219583f4a59a5d0623ade346d962bcd4e46b11da047c9049b"},
      // One whole block of the sponge, then more than one (ethers' values).
      {std::string(136, 'a'), "a6c4d403279fe3e0af03729caada8374b5ca54d8065329a3ebcaeb4b60aa386e"},
      {std::string(200, 'a'), "96ea54061def936c4be90b518992fdc6f12f535068a256229aca54267b4d084d"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hex(platform::eth::Keccak256(c.text)), c.hash) << c.text.substr(0, 30);
  // Four bytes print as eight hex digits.
  EXPECT_EQ(hex(platform::eth::FunctionSelector("balanceOf(address)")), "70a08231");
}

// Under Node there is no IndexedDB: as on a page served over plain http,
// sealing fails loudly and nothing opens.
TEST(WebDeviceCipher, WithoutTheBrowsersStoreSealsNothing) {
  const platform::crypto::DeviceCipher cipher("/store/x/Kelto/device.key");
  // The two directions fail differently: `Seal` throws, so a token is not taken as stored, while
  // `Open` returns an empty result for text it cannot open.
  EXPECT_THROW(cipher.Seal("token", "lastKeltoUserToken_g"), platform::crypto::CipherError);
  for (const char* text : {"", "kelto-sealed:w1:", "kelto-sealed:w1:AAAAAAAAAAAAAAAA", "kelto-sealed:v2:abc", "eyJ.a.b"})
    EXPECT_FALSE(cipher.Open(text, "lastKeltoUserToken_g")) << text;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // GoogleTest has already removed its own flags from `argv`, so the first argument left is the
  // fixtures' path.
  if (argc > 1) {
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value instead of an exception
    // leaving `main`.
    g_fixtures = json::parse(text.str(), nullptr, false);
  }
  return RUN_ALL_TESTS();
}
