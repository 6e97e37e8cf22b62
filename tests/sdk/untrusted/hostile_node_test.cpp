// A JSON-RPC node that lies: a balance far beyond any inventory, a chain
// other than the configured one, an answer too long to hold. Each fails the
// fetch through onFailure with what was wrong, before it costs anything.

#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/ethereum/chain_id.h"
#include "platform/ethereum/hex.h"
#include "platform/ethereum/uint256.h"
#include "platform/log/log.h"
#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/sdk/untrusted/pump.h"
#include "tests/sdk/untrusted/raw_server.h"

namespace {

using KeltoConsts::ServicesEnv;
using KeltoEntities::DNA::KeltoDNADefaultItem;
using KeltoServices::KeltoSmartContractManager;
using KeltoServices::DNA::KeltoDNAFilter;
using nlohmann::json;
namespace eth = platform::eth;

// The development stack's "dev" player.
constexpr const char* kPublicKey =
    "044694577bb4063d512e7e5d29bddb2b429d5c8f187bb17f52fdbdb64a6244b5e1064f5a4ba309e52d72b597982f58b5adecb1b5a77e74c8"
    "fdc6c72affe145610a";
const std::string kBalanceOf = "0x70a08231";
const std::string kTokenOfOwnerByIndex = "0x2f745c59";

// Answers eth_chainId with `chainId` (an error when it is empty), balanceOf
// with `balance`, and reverts every other call. Takes batches. Each asked
// method is written down: "eth_chainId", or the eth_call's selector.
class FakeNode {
 public:
  FakeNode()
      : server_([this](const httplib::Request& req, httplib::Response& res) {
          const json body = json::parse(req.body, nullptr, false);
          json answer = json::array();
          for (const json& call : body.is_array() ? body : json::array({body})) answer.push_back(Answer(call));
          res.set_content((body.is_array() ? answer : answer[0]).dump(), "application/json");
        }) {}

  std::string Url() const { return server_.Url(); }
  void Set(eth::uint256 balance, std::string chainId = "0x13881") {
    std::lock_guard lock(mutex_);
    balance_ = balance;
    chainId_ = std::move(chainId);
  }
  std::vector<std::string> Asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  size_t Count(const std::string& what) const {
    const auto asked = Asked();
    return static_cast<size_t>(std::count(asked.begin(), asked.end(), what));
  }
  void Forget() {
    std::lock_guard lock(mutex_);
    asked_.clear();
  }

 private:
  json Answer(const json& call) {
    std::lock_guard lock(mutex_);
    json out = {{"jsonrpc", "2.0"}, {"id", call.value("id", json())}};
    if (call.value("method", "") == "eth_chainId") {
      asked_.push_back("eth_chainId");
      if (chainId_.empty())
        out["error"] = {{"code", -32601}, {"message", "the method eth_chainId does not exist"}};
      else
        out["result"] = chainId_;
      return out;
    }
    const std::string selector = call["params"][0].value("data", "").substr(0, 10);
    asked_.push_back(selector);
    if (selector == kBalanceOf) {
      out["result"] = eth::ToHex(eth::ToWord(balance_));
    } else {
      out["error"] = {{"code", 3}, {"message", "execution reverted: no such token"}};
    }
    return out;
  }

  mutable std::mutex mutex_;
  eth::uint256 balance_ = 0;
  std::string chainId_ = "0x13881";
  std::vector<std::string> asked_;
  untrusted::RawServer server_;
};

struct Outcome {
  std::shared_ptr<KeltoSmartContractManager::Records<KeltoDNADefaultItem>> list;
  std::vector<std::string> failures;
  bool done() const { return list || !failures.empty(); }
};

class HostileNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    ServicesEnv::SmartContractUrl = node_.Url();
    manager_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoSmartContractManager>();
  }
  void TearDown() override { ServicesEnv::ResetToDefaults(); }

  void StartFetch(Outcome& out) {
    manager_->GetItems<KeltoDNADefaultItem>(
        KeltoEntities::KeltoUser(kPublicKey), KeltoDNAFilter::DefaultItemFilter(),
        [&out](auto list) { out.list = list; }, [&out](const std::string& why) { out.failures.push_back(why); });
  }
  Outcome Fetch() {
    Outcome out;
    StartFetch(out);
    EXPECT_TRUE(untrusted::Pump(engine_, [&] { return out.done(); }));
    untrusted::Pump(
        engine_, [&] { return engine_.runningRoutineCount() == 0; }, 5);
    return out;
  }

  tests::ScratchData data_;
  FakeNode node_;
  platform::Engine engine_;
  platform::CapturingLog log_;
  KeltoSmartContractManager* manager_ = nullptr;
};

TEST_F(HostileNodeTest, ABalanceOverTheLimitFailsTheFetchBeforeAnyTokenIsAsked) {
  const struct Case {
    const char* balance;
    bool batched;
  } cases[] = {
      {"2147483647", false},
      {"2147483647", true},
      {"10001", true},
      {"115792089237316195423570985008687907853269984665640564039457584007913129639935", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.balance) + (c.batched ? " batched" : " one by one"));
    ServicesEnv::BatchRequests = c.batched;
    node_.Set(eth::ParseDecimal(c.balance));
    node_.Forget();
    const Outcome out = Fetch();
    EXPECT_FALSE(out.list);
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(out.failures[0], std::string("Failed to read items: balanceOf: the node announced ") + c.balance +
                                   " tokens, more than MaxAssetsPerFetch (10000)");
    EXPECT_EQ(node_.Asked(), std::vector<std::string>{kBalanceOf});
    EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, out.failures[0]));
  }
}

TEST_F(HostileNodeTest, ABalanceAtTheLimitIsRead) {
  ServicesEnv::Apply(R"({"MaxAssetsPerFetch":3})", "test");
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batched" : "one by one");
    ServicesEnv::BatchRequests = batched;
    node_.Set(3);
    node_.Forget();
    const Outcome out = Fetch();
    // The tokens are asked for, and the node's revert is what ends the fetch.
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_NE(out.failures[0].find("tokenOfOwnerByIndex: the node answered with an error"), std::string::npos)
        << out.failures[0];
    EXPECT_EQ(node_.Count(kTokenOfOwnerByIndex), batched ? 3u : 1u);
    node_.Set(4);
    node_.Forget();
    const Outcome over = Fetch();
    ASSERT_EQ(over.failures.size(), 1u);
    EXPECT_NE(over.failures[0].find("announced 4 tokens, more than MaxAssetsPerFetch (3)"), std::string::npos);
    EXPECT_EQ(node_.Count(kTokenOfOwnerByIndex), 0u);
  }
}

TEST_F(HostileNodeTest, TheChainIsCheckedOncePerNodeWhenTheConfigNamesOne) {
  const struct Case {
    const char* config;
    std::string nodeSays;
    const char* failure;  // empty: the (empty) inventory arrives
    size_t chainQuestions;
  } cases[] = {
      {"{}", "0x1", "", 0},
      {R"({"ChainId":80001})", "0x13881", "", 1},
      {R"({"ChainId":137})", "0x13881",
       "Failed to read items: the node at {node} is on chain 80001, not on chain 137 (ChainId)", 1},
      {R"({"ChainId":80001})", "",
       "Failed to read items: cannot check the node's chain: eth_chainId: the node answered with an error: the method "
       "eth_chainId does not exist (code -32601)",
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config + (" node on " + c.nodeSays));
    ServicesEnv::ResetToDefaults();
    ServicesEnv::Apply(c.config, "test");
    ServicesEnv::SmartContractUrl = node_.Url();
    node_.Set(0, c.nodeSays);
    node_.Forget();
    auto& manager = engine_.CreateObject("KeltoServices").AddComponent<KeltoSmartContractManager>();
    manager_ = &manager;
    // Two fetches side by side, then a third.
    Outcome first, second;
    StartFetch(first);
    StartFetch(second);
    ASSERT_TRUE(untrusted::Pump(engine_, [&] { return first.done() && second.done(); }));
    const Outcome third = Fetch();
    std::string failure = c.failure;
    if (const auto at = failure.find("{node}"); at != std::string::npos) failure.replace(at, 6, node_.Url());
    for (const Outcome* out : std::vector<const Outcome*>{&first, &second, &third}) {
      if (failure.empty()) {
        ASSERT_TRUE(out->list);
        EXPECT_TRUE(out->list->empty());
      } else {
        EXPECT_EQ(out->failures, std::vector<std::string>{failure});
      }
    }
    // A node that answered is asked once; one that could not say is asked again.
    EXPECT_EQ(node_.Count("eth_chainId"), c.chainQuestions);
    EXPECT_EQ(node_.Count(kBalanceOf), failure.empty() ? 3u : 0u);
  }
}

TEST_F(HostileNodeTest, AnotherNodeIsAskedAgain) {
  ServicesEnv::Apply(R"({"ChainId":80001})", "test");
  FakeNode other;
  other.Set(0, "0x89");
  ASSERT_TRUE(Fetch().list);
  ServicesEnv::SmartContractUrl = other.Url();
  const Outcome out = Fetch();
  ASSERT_EQ(out.failures.size(), 1u);
  EXPECT_NE(out.failures[0].find("is on chain 137, not on chain 80001"), std::string::npos) << out.failures[0];
  EXPECT_EQ(other.Count("eth_chainId"), 1u);
  EXPECT_EQ(node_.Count("eth_chainId"), 1u);
}

TEST_F(HostileNodeTest, AnAnswerOverTheByteLimitFailsTheFetchNamingTheLimit) {
  // A balance of two, then a flood for whatever comes next, single or batched.
  const std::string flood = std::string(8u << 20, '0');
  untrusted::RawServer node([&flood](const httplib::Request& req, httplib::Response& res) {
    const json body = json::parse(req.body, nullptr, false);
    if (body.is_object() && body["params"][0].value("data", "").rfind(kBalanceOf, 0) == 0) {
      res.set_content(json{{"jsonrpc", "2.0"}, {"id", body["id"]}, {"result", eth::ToHex(eth::ToWord(2))}}.dump(),
                      "application/json");
      return;
    }
    res.set_content(R"({"jsonrpc":"2.0","id":1,"result":"0x)" + flood + "\"}", "application/json");
  });
  ServicesEnv::SmartContractUrl = node.Url();
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batched" : "one by one");
    ServicesEnv::BatchRequests = batched;
    const Outcome out = Fetch();
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(out.failures[0],
              "Failed to read items: tokenOfOwnerByIndex: the node's answer was refused: the answer announces 8388646 "
              "bytes, more than the limit of 4194304 bytes (MaxResponseBytes)");
    EXPECT_FALSE(log_.Contains(platform::LogLevel::Warning, "does not take batched calls"))
        << "a flood is not a node without batches";
  }
}

TEST(ChainIdAnswer, OnlyAHexQuantityForThisRequestIsAChainId) {
  const struct Case {
    const char* body;
    const char* says;  // empty: the chain id is 80001
  } cases[] = {
      {R"({"jsonrpc":"2.0","id":5,"result":"0x13881"})", ""},
      {R"({"jsonrpc":"2.0","id":5,"result":"0x0000000000013881"})", ""},
      {R"({"jsonrpc":"2.0","id":5,"result":"0X13881"})", "not a hex quantity"},
      {R"({"jsonrpc":"2.0","id":5,"result":"0x"})", "not a hex quantity"},
      {R"({"jsonrpc":"2.0","id":5,"result":"0x1g"})", "not a hex quantity"},
      {R"({"jsonrpc":"2.0","id":5,"result":"0x10000000000000000000000000000000000000000000000000000000000000000"})",
       "not a hex quantity"},
      {R"({"jsonrpc":"2.0","id":5,"result":80001})", "has no result text"},
      {R"({"jsonrpc":"2.0","id":6,"result":"0x13881"})", "for another request"},
      {R"({"jsonrpc":"2.0","id":5,"error":{"code":-32601,"message":"no such method"}})",
       "the node answered with an error: no such method (code -32601)"},
      {R"([{"jsonrpc":"2.0","id":5,"result":"0x13881"}])", "not a JSON-RPC object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    eth::uint256 id = 7;
    const std::string what = eth::ReadChainIdAnswer(c.body, 5, id);
    if (*c.says) {
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
      EXPECT_EQ(id, 7u) << "left as it was";
    } else {
      EXPECT_EQ(what, "");
      EXPECT_EQ(id, 80001u);
    }
  }
}

TEST(LimitsConfig, DefaultsAndRanges) {
  ServicesEnv::ResetToDefaults();
  EXPECT_EQ(ServicesEnv::MaxResponseBytes, 4 << 20);
  EXPECT_EQ(ServicesEnv::MaxAssetsPerFetch, 10000);
  EXPECT_EQ(ServicesEnv::ChainId, 0);
  ServicesEnv::Apply(R"({"MaxResponseBytes":65536,"MaxAssetsPerFetch":50,"ChainId":80001})", "test");
  EXPECT_EQ(ServicesEnv::MaxResponseBytes, 65536);
  EXPECT_EQ(ServicesEnv::MaxAssetsPerFetch, 50);
  EXPECT_EQ(ServicesEnv::ChainId, 80001);
  for (const char* bad : {R"({"MaxResponseBytes":0})", R"({"MaxAssetsPerFetch":2147483648})",
                          R"({"ChainId":"0x13881"})", R"({"ChainId":0})", R"({"MaxAssetsPerFetch":1.5})"}) {
    SCOPED_TRACE(bad);
    try {
      ServicesEnv::Apply(bad, "test");
      ADD_FAILURE() << "accepted";
    } catch (const KeltoConsts::ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find("must be a whole number from"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ServicesEnv::MaxAssetsPerFetch, 50) << "a bad config changes nothing";
  ServicesEnv::ResetToDefaults();
  EXPECT_EQ(ServicesEnv::ChainId, 0);
}

}  // namespace
