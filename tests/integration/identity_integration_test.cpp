// The development identity issuer: its login page hands a token that the
// SDK accepts back to an allowed return address only.

#include <gtest/gtest.h>

#include <httplib.h>

#include "sdk/auth/kelto_auth.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"

namespace {

using KeltoConsts::ServicesEnv;

using integration::FormEncode;

// ServicesEnv is global, so each test loads the stack's config into it and puts the defaults back
// afterwards. The tests share one stack, since starting it is slow.
class IdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    ServicesEnv::Load(stack().configFile());
  }
  void TearDown() override { ServicesEnv::ResetToDefaults(); }
  static integration::DevStack& stack() {
    // Started by the first test that asks for it, and stopped by its destructor when the process
    // exits.
    static integration::DevStack s({"identity"});
    return s;
  }
  httplib::Client Client() {
    return httplib::Client("http://127.0.0.1:" + std::to_string(stack().info()["ports"]["identity"].get<int>()));
  }
  tests::ScratchData data_;
  platform::Engine engine_;
};

TEST_F(IdentityTest, SigningInReturnsATokenTheSdkAccepts) {
  auto client = Client();
  const auto page = client.Get("/login/?success_url=tarnfell://auth&game_id=g1");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("value=\"tarnfell://auth\""), std::string::npos);

  // The return address here already has a query, x=1, encoded so that it stays inside the
  // success_url value. The issuer therefore has to join the token with & and not with a second
  // question mark.
  const auto signedIn = client.Post("/login/", "success_url=tarnfell%3A%2F%2Fauth%3Fx%3D1&game_id=g1&player=dev",
                                    "application/x-www-form-urlencoded");
  ASSERT_TRUE(signedIn);
  ASSERT_EQ(signedIn->status, 302);
  const std::string location = signedIn->get_header_value("Location");
  const std::string prefix = "tarnfell://auth?x=1&token=";
  ASSERT_EQ(location.rfind(prefix, 0), 0u) << location;

  auto& auth = engine_.CreateObject("KeltoServices").AddComponent<KeltoServices::KeltoAuth>();
  std::optional<KeltoEntities::KeltoUser> user;
  std::string why = "no answer";
  // CheckToken answers through a callback while the engine steps. The pump below ends on a user or
  // on a changed reason, so a refusal fails at once with its text and does not use up the 30
  // seconds.
  auth.CheckToken(location.substr(prefix.size()), [&](auto u, const std::string& reason) {
    user = std::move(u);
    why = reason;
  });
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return user || why != "no answer"; }, 30));
  ASSERT_TRUE(user) << why;
  EXPECT_EQ(user->PublicKey, stack().Player("dev")["publicKey"].get<std::string>());
  EXPECT_EQ(user->Email, "dev@kelto.dev");
  EXPECT_EQ(user->Name, "Dev Player");
}

TEST_F(IdentityTest, ReturnAddressesOutsideLoopbackAndTheAppAreRefused) {
  auto client = Client();
  // The second address only begins like loopback, which catches a check by prefix; the others are
  // a foreign host, a script scheme and no address at all.
  for (const char* target : {"http://evil.example/", "https://127.0.0.1.evil.example/", "javascript:alert(1)", ""}) {
    SCOPED_TRACE(target);
    const auto page = client.Get(std::string("/login/?success_url=") + FormEncode(target));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 400);
    // The form post is tried as well as the page, because a client can post without loading the
    // page first.
    const auto post = client.Post("/login/", "player=dev&success_url=" + FormEncode(target),
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 400);
    EXPECT_TRUE(post->get_header_value("Location").empty());
  }
  // The game's return address carries its login's state in the path: the
  // issuer keeps it and appends the token as the query.
  const std::string back = "http://127.0.0.1:6700/auth/0123456789abcdef0123456789abcdef/";
  const auto loopback = client.Post("/login/", "player=other&success_url=" + FormEncode(back),
                                    "application/x-www-form-urlencoded");
  ASSERT_TRUE(loopback);
  EXPECT_EQ(loopback->status, 302);
  // With no query in the address the token follows a question mark, unlike the x=1 case above.
  EXPECT_EQ(loopback->get_header_value("Location").rfind(back + "?token=", 0), 0u)
      << loopback->get_header_value("Location");
}

}  // namespace
