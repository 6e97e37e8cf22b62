// KeltoCore in a program with no engine: the facade makes its own, and its
// work runs only when the caller polls. With the caller's engine, Poll leaves
// the frames to it.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "sdk/dna/kelto_dna_default_avatar.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using KeltoEntities::DNA::KeltoDNADefaultAvatar;
using KeltoServices::KeltoCore;
using KeltoServices::DNA::KeltoDNAFilter;

const char* kKey =
    "044694577bb4063d512e7e5d29bddb2b429d5c8f187bb17f52fdbdb64a6244b5e1064f5a4ba309e52d72b597982f58b5adecb1b5a77e74c8f"
    "dc6c72affe145610a";

// A node that owns no tokens for anyone.
sdktest::TestServer::Reply NoTokens(const sdktest::TestServer::Seen& seen) {
  const auto request = nlohmann::json::parse(seen.body);
  return {200, nlohmann::json{{"jsonrpc", "2.0"}, {"id", request["id"]}, {"result", "0x" + std::string(64, '0')}}.dump()};
}

class EngineFreeCore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::Engine::TryCurrent(), nullptr);
    KeltoConsts::ServicesEnv::ResetToDefaults();
    KeltoConsts::ServicesEnv::SmartContractUrl = node_.Url("/");
  }
  void TearDown() override { KeltoConsts::ServicesEnv::ResetToDefaults(); }

  tests::ScratchData data_;
  sdktest::TestServer node_{NoTokens};
};

TEST_F(EngineFreeCore, AFetchCompletesInsidePollAndTheEngineGoesWithTheFacade) {
  {
    KeltoCore core("KeltoDemo", /*enableDebug=*/false);
    ASSERT_NE(platform::Engine::TryCurrent(), nullptr);
    std::optional<size_t> count;
    std::optional<std::string> failure;
    core.GetUserAvatars<KeltoDNADefaultAvatar>(
        KeltoEntities::KeltoUser(kKey), KeltoDNAFilter::DefaultAvatarFilter(),
        [&](KeltoCore::RecordList<KeltoDNADefaultAvatar>& list) { count = list.size(); },
        [&](const std::string& why) { failure = why; });
    // Nothing runs behind the caller's back.
    EXPECT_FALSE(count || failure);
    EXPECT_EQ(node_.requestCount(), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!count && !failure && std::chrono::steady_clock::now() < until) {
      const bool pending = core.Poll();
      // Pending until the poll that delivers the answer.
      EXPECT_EQ(pending, !count && !failure);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(failure) << *failure;
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 0u);
    EXPECT_FALSE(core.Poll());
    EXPECT_EQ(node_.requestCount(), 1);  // balanceOf, and nothing after a zero balance
  }
  // A facade destroyed leaves no engine behind to be stepped or reached.
  EXPECT_EQ(platform::Engine::TryCurrent(), nullptr);
}

TEST_F(EngineFreeCore, WithTheCallersEngineOnlyItsFramesRunTheWork) {
  platform::Engine engine;
  KeltoCore core("KeltoDemo", /*enableDebug=*/false);
  EXPECT_EQ(&platform::Engine::Current(), &engine);
  std::optional<size_t> count;
  core.GetUserAvatars<KeltoDNADefaultAvatar>(
      KeltoEntities::KeltoUser(kKey), KeltoDNAFilter::DefaultAvatarFilter(),
      [&](KeltoCore::RecordList<KeltoDNADefaultAvatar>& list) { count = list.size(); });
  const float before = engine.time();
  EXPECT_FALSE(core.Poll());
  EXPECT_EQ(engine.time(), before);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!count && std::chrono::steady_clock::now() < until) {
    engine.Step(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(count, std::optional<size_t>(0));
}

}  // namespace
