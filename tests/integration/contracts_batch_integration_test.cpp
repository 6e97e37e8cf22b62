// Batched ownership queries against the development stack's node, compared
// with the one-call-at-a-time fetch of the same tokens, through a proxy that
// records each request and can rewrite the node's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/log/log.h"
#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"
#include "tests/integration/recording_proxy.h"

namespace {

using KeltoConsts::ServicesEnv;
using KeltoEntities::KeltoUser;
using KeltoEntities::DNA::KeltoDNADefaultItem;
using KeltoServices::KeltoSmartContractManager;
using KeltoServices::DNA::KeltoDNAFilter;
using Tarnfell::KeltoIntegration::KeltoDNACustomAvatar;
using integration::FaultAnswer;
using integration::ProxiedCall;
using nlohmann::json;

// Fetches a player's tokens twice, call by call and in batches, and expects the same records, ids
// and failure messages from both. Fetch switches the mode, clears the proxy's record and pumps
// frames until one callback has fired, so the recorded calls are those of the latest fetch. A
// batched fetch asks for the balance, then for the token ids, then for the token texts. The faults
// set on the proxy stay in force for later fetches until another one replaces them.
const std::string kBalanceOf = "0x70a08231";
const std::string kTokenOfOwnerByIndex = "0x2f745c59";
const std::string kTokenURI = "0xc87b56dd";

// What a fetch gave: each record's text and token id, or the failure.
struct Fetched {
  // `records` and `ids` run in parallel: entry i of both belongs to the same token.
  std::vector<std::string> records;
  std::vector<std::string> ids;
  // A list and not a single string, so a failure that is reported twice can be seen.
  std::vector<std::string> failures;
  size_t entered = 0;  // records entered in the asset id table
  bool completed = false;
};

class BatchFetchTest : public ::testing::Test {
 protected:
  // The order matters: the configuration is loaded first, then the contract address is pointed at
  // the proxy, which passes requests on to the node. Another load after that would send the calls
  // past the proxy.
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    ServicesEnv::Load(stack().configFile());
    proxy_ = std::make_unique<integration::RecordingProxy>(stack().config()["SmartContractUrl"].get<std::string>());
    ServicesEnv::SmartContractUrl = proxy_->origin();
    manager_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoSmartContractManager>();
  }
  void TearDown() override { ServicesEnv::ResetToDefaults(); }

  // The stack is created at first use and shared by all tests here, which therefore must not
  // change what the players own.
  static integration::DevStack& stack() {
    static integration::DevStack s({"node"});
    return s;
  }
  static KeltoUser User(const std::string& id) { return KeltoUser(stack().Player(id)["publicKey"].get<std::string>()); }

  // `T` and `avatars` must fit together, because the flag alone chooses between the avatar and the
  // item call. The function returns after a timeout too, with `completed` false and no failures,
  // so callers check `completed` before they compare lists.
  template <class T>
  Fetched Fetch(const std::string& player, bool batched, bool avatars = false) {
    ServicesEnv::BatchRequests = batched;
    proxy_->ClearCalls();
    Fetched out;
    // The table keeps the entries of earlier fetches by the same manager, so only the growth since
    // this point belongs to this one.
    const size_t before = manager_->assetIdTableSize();
    // The parameter is `auto` because the list's type depends on `T`. A record without an id is
    // noted as "none", which keeps both lists the same length.
    auto done = [&](auto list) {
      out.completed = true;
      for (const auto& r : *list) {
        out.records.push_back(r->ToString());
        const auto id = manager_->GetAssetId(r);
        out.ids.push_back(id ? platform::eth::ToDecimal(*id) : "none");
      }
    };
    auto failed = [&](const std::string& why) { out.failures.push_back(why); };
    if (avatars)
      manager_->GetAvatars<T>(User(player), KeltoDNAFilter::DefaultAvatarFilter(), done, failed);
    else
      manager_->GetItems<T>(User(player), KeltoDNAFilter::DefaultItemFilter(), done, failed);
    EXPECT_TRUE(integration::PumpUntil(engine_, [&] { return out.completed || !out.failures.empty(); }));
    integration::PumpFor(engine_, 0.05);  // nothing more may arrive
    out.entered = manager_->assetIdTableSize() - before;
    return out;
  }

  // The eth_calls of one stage of a batched fetch: the batches with `selector`.
  std::vector<std::vector<integration::BatchedCall>> Batches(const std::string& selector) const {
    // A batch is sorted by its first entry alone, so a test that needs unmixed batches must check
    // the selector of each entry itself.
    std::vector<std::vector<integration::BatchedCall>> out;
    for (const auto& c : proxy_->Calls())
      if (c.isBatch && !c.batch.empty() && c.batch[0].selector == selector) out.push_back(c.batch);
    return out;
  }

  tests::ScratchData data_;
  // Declared before the engine and so destroyed after it: the proxy is still there while the
  // engine's objects are torn down.
  std::unique_ptr<integration::RecordingProxy> proxy_;
  platform::Engine engine_;
  platform::CapturingLog log_;
  // Owned by its object in `engine_`, so it must not be used after the engine is gone.
  KeltoSmartContractManager* manager_ = nullptr;
};

TEST_F(BatchFetchTest, BatchedAndOneByOneFetchesGiveTheSameListsInThreeRequests) {
  struct Case {
    const char* player;
    bool avatars;
  } cases[] = {{"dev", false}, {"dev", true}, {"bulk", false}, {"other", true}, {"empty", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.player) + (c.avatars ? " avatars" : " items"));
    const auto one = c.avatars ? Fetch<KeltoDNACustomAvatar>(c.player, false, true)
                               : Fetch<KeltoDNADefaultItem>(c.player, false);
    // The batched fetch comes second because each fetch clears the proxy's record, and the checks
    // below read the calls of this one.
    const auto batched = c.avatars ? Fetch<KeltoDNACustomAvatar>(c.player, true, true)
                                   : Fetch<KeltoDNADefaultItem>(c.player, true);
    ASSERT_TRUE(one.completed && batched.completed) << (batched.failures.empty() ? "" : batched.failures[0]);
    const auto& tokens = stack().Player(c.player)[c.avatars ? "avatars" : "items"];
    ASSERT_EQ(batched.records.size(), tokens.size());
    EXPECT_EQ(batched.records, one.records);
    EXPECT_EQ(batched.ids, one.ids);
    for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(batched.ids[i], tokens[i]["tokenId"].get<std::string>());

    const auto calls = proxy_->Calls();
    const size_t b = tokens.size();
    // With tokens there are three requests, however many tokens there are. The player "empty" has
    // none, so the balance is the only question asked.
    ASSERT_EQ(calls.size(), b ? 3u : 1u) << "balanceOf, then one batch per function";
    EXPECT_EQ(calls[0].selector, kBalanceOf);
    if (!b) continue;
    const auto byIndex = Batches(kTokenOfOwnerByIndex), uris = Batches(kTokenURI);
    ASSERT_EQ(byIndex.size(), 1u);
    ASSERT_EQ(uris.size(), 1u);
    ASSERT_EQ(byIndex[0].size(), b);
    ASSERT_EQ(uris[0].size(), b);
    std::set<std::string> ids;
    for (size_t i = 0; i < b; ++i) {
      EXPECT_EQ(byIndex[0][i].selector, kTokenOfOwnerByIndex);
      // The data is "0x", eight digits of selector, a word of 64 digits for the owner, then the
      // index. Skipping 10 + 64 = 74 characters leaves the index word, and the entry at place i
      // must ask for index i.
      EXPECT_EQ(std::stoul(byIndex[0][i].data.substr(10 + 64), nullptr, 16), i);
      EXPECT_EQ(uris[0][i].selector, kTokenURI);
      EXPECT_EQ(byIndex[0][i].from, stack().Player(c.player)["address"].get<std::string>());
      // The ids of both batches go into one set, so an id used again in the second batch is caught
      // too. Ten tokens must give 20 different ids.
      ids.insert(byIndex[0][i].id.dump());
      ids.insert(uris[0][i].id.dump());
    }
    EXPECT_EQ(ids.size(), 2 * b) << "every call has an id of its own";
  }
}

TEST_F(BatchFetchTest, AnswersInAnyOrderAreMatchedById) {
  const auto one = Fetch<KeltoDNADefaultItem>("bulk", false);
  // The fixed seed repeats the same order on each run. The generator is captured by reference and
  // moves on, so the two batches are not shuffled from the same state.
  std::mt19937 rng(7);
  proxy_->SetFault([&](size_t, const ProxiedCall& call, const std::string* real, FaultAnswer& answer) {
    // Returning false leaves the request without a fault. A null `real` means there is no answer
    // of the node to rewrite.
    if (!real || !call.isBatch) return false;
    auto entries = json::parse(*real);
    std::shuffle(entries.begin(), entries.end(), rng);
    // The shuffle must move something, or the case shows nothing.
    std::reverse(entries.begin(), entries.begin() + 2);
    answer.body = entries.dump();
    return true;
  });
  const auto batched = Fetch<KeltoDNADefaultItem>("bulk", true);
  ASSERT_TRUE(batched.completed) << batched.failures[0];
  EXPECT_EQ(batched.records, one.records);
  EXPECT_EQ(batched.ids, one.ids);
}

// Rewrites the node's answer to the one call whose data is `data`, whether it
// travels alone or inside a batch.
integration::RecordingProxy::Fault RewriteCall(const std::string& data, std::function<void(json& entry)> rewrite) {
  // The call is found by its data, which is the same whether it travels alone or in a batch, so
  // one fault serves both kinds of fetch.
  return [data, rewrite](size_t, const ProxiedCall& call, const std::string* real, FaultAnswer& answer) {
    if (!real) return false;
    auto body = json::parse(*real);
    bool hit = false;
    // For a call sent alone the body is the answer itself, so it is rewritten as a whole.
    if (!call.isBatch && call.data == data) {
      rewrite(body);
      hit = true;
    }
    // The data stands only in the request, so it gives the id first, and the id then finds the
    // answer, wherever it is in the array.
    for (size_t k = 0; call.isBatch && k < call.batch.size(); ++k)
      if (call.batch[k].data == data)
        for (auto it = body.begin(); it != body.end(); ++it)
          if ((*it)["id"] == call.batch[k].id) {
            rewrite(*it);
            hit = true;
            // A rewrite that sets the entry to null asks for it to be left out. Erasing makes the
            // iterator invalid, so the loop has to end here.
            if (it->is_null()) {
              body.erase(it);
              break;
            }
          }
    // Answers to other calls pass through as the node gave them.
    if (!hit) return false;
    answer.body = body.dump();
    return true;
  };
}

TEST_F(BatchFetchTest, AFailedEntryFailsTheFetchWithTheOneByOneMessage) {
  const auto clean = Fetch<KeltoDNADefaultItem>("dev", false);
  // A copy, because the next fetch clears the proxy's record. Index 0 holds the balance and each
  // token then takes two places: byIndex(2) is call 5 and uri(3) is call 8.
  const auto calls = proxy_->Calls();  // balanceOf, then byIndex(i) and tokenURI(i) in turn
  auto byIndex = [&](size_t i) { return calls[1 + 2 * i].data; };
  auto uri = [&](size_t i) { return calls[2 + 2 * i].data; };
  // An ABI string with its offset, a length of 2 and the padded text. It decodes well as a string,
  // so the failure must come from the later step that reads the DNA.
  const std::string dnaNotHex =
      "0x0000000000000000000000000000000000000000000000000000000000000020"
      "0000000000000000000000000000000000000000000000000000000000000002"
      "3078000000000000000000000000000000000000000000000000000000000000";
  struct Case {
    const char* what;
    std::string data;
    std::function<void(json&)> rewrite;
    const char* says;
    // A failed owner index ends a batched fetch before any token is read.
    bool tokensRead = true;
  } cases[] = {
      {"an error for an owner index", byIndex(2),
       [](json& e) {
         // A JSON-RPC answer carries either a result or an error, so the result is removed before
         // the error goes in.
         e.erase("result");
         e["error"] = {{"code", -32603}, {"message", "internal"}};
       },
       "tokenOfOwnerByIndex: the node answered with an error: internal (code -32603)", false},
      {"a revert for a token", uri(3),
       [](json& e) {
         e.erase("result");
         e["error"] = {{"code", -32000}, {"message", "execution reverted"}, {"data", "0x08c379a0"}};
       },
       "tokenURI: the node answered with an error: execution reverted (code -32000, data 0x08c379a0)"},
      {"a result that does not decode", uri(1), [](json& e) { e["result"] = "0x0000"; },
       "tokenURI: the result does not decode (2 bytes)"},
      {"a DNA that is not hex", uri(0), [&](json& e) { e["result"] = dnaNotHex; }, "the DNA \"0x\" does not decode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    proxy_->SetFault(RewriteCall(c.data, c.rewrite));
    const auto one = Fetch<KeltoDNADefaultItem>("dev", false);
    const auto batched = Fetch<KeltoDNADefaultItem>("dev", true);
    ASSERT_EQ(one.failures.size(), 1u);
    ASSERT_EQ(batched.failures.size(), 1u);
    EXPECT_FALSE(batched.completed);
    EXPECT_NE(one.failures[0].find(c.says), std::string::npos) << one.failures[0];
    // The whole message must match, so a batched fetch names the call that failed and not the
    // batch.
    EXPECT_EQ(batched.failures[0], one.failures[0]);
    // One by one, tokens 0 and 1 are read before owner index 2 fails. A batched fetch asks for all
    // the indexes first, so the same failure leaves it with no entries, and the two counts cannot
    // be compared.
    if (c.tokensRead)
      EXPECT_EQ(batched.entered, one.entered) << "the records before the failure stay in the table";
    else
      EXPECT_EQ(batched.entered, 0u);
  }

  // A call the batch answer leaves out has no one-by-one twin.
  proxy_->SetFault(RewriteCall(uri(4), [](json& e) { e = nullptr; }));
  const auto missing = Fetch<KeltoDNADefaultItem>("dev", true);
  ASSERT_EQ(missing.failures.size(), 1u);
  EXPECT_EQ(missing.failures[0], "Failed to read items: tokenURI: the batch answer has no entry for this call");
  // The text of token 4 is the missing one, and tokens 0 to 3 were entered before it.
  EXPECT_EQ(missing.entered, 4u);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoSmartContractManager- Failed to read items: tokenURI"));
  // Shows that the player has ten items, so each index used above stands for a real call.
  EXPECT_EQ(clean.records.size(), 10u);
}

TEST_F(BatchFetchTest, ANodeWithoutBatchesIsFoundOutByTheFirstAndReadOneByOne) {
  const auto one = Fetch<KeltoDNADefaultItem>("dev", false);
  struct Case {
    const char* what;
    int status;
    std::string body;
  } cases[] = {
      {"an error object", 200,
       R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"batch requests are not supported"}})"},
      {"an HTTP error", 415, "unsupported media"},
      {"not JSON", 200, "<html>nope</html>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counts further down cover one case each, so warnings from the case before must go.
    log_.Clear();
    // Every batch is refused without a look at the node's answer, while single calls pass through.
    proxy_->SetFault([&](size_t, const ProxiedCall& call, const std::string*, FaultAnswer& answer) {
      if (!call.isBatch) return false;
      answer.status = c.status;
      answer.body = c.body;
      return true;
    });
    const auto batched = Fetch<KeltoDNADefaultItem>("dev", true);
    ASSERT_TRUE(batched.completed) << batched.failures[0];
    EXPECT_EQ(batched.records, one.records);
    EXPECT_EQ(batched.ids, one.ids);
    const auto calls = proxy_->Calls();
    // Ten items make 1 + 1 + 20 = 22 requests. A second refused batch would raise the count, so
    // one refusal must settle the matter for the whole fetch.
    ASSERT_EQ(calls.size(), 2 + 2 * one.records.size()) << "balanceOf, the refused batch, then each call";
    // All cases share one manager and each begins with a batch again, so a refusal is not carried
    // over to the next fetch.
    EXPECT_TRUE(calls[1].isBatch);
    for (size_t i = 2; i < calls.size(); ++i) EXPECT_FALSE(calls[i].isBatch) << i;
    // Falling back is worth one warning, not one per call, and it is no error because the list
    // still arrives complete.
    EXPECT_EQ(log_.Count(platform::LogLevel::Warning), 1u);
    EXPECT_TRUE(log_.Contains(platform::LogLevel::Warning, "does not take batched calls"));
    EXPECT_EQ(log_.Count(platform::LogLevel::Error), 0u);
  }
}

TEST_F(BatchFetchTest, ABatchLongerThanTheLimitIsSplit) {
  const auto one = Fetch<KeltoDNADefaultItem>("bulk", false);
  ASSERT_EQ(one.records.size(), 20u);
  // The limits lie around the 20 tokens: 20 just fits, 19 leaves a batch of one, and 7 gives 7 + 7
  // + 6. With a limit of 1 each call still travels as a batch, since Batches counts nothing else.
  struct Case {
    int32_t limit;
    std::vector<size_t> sizes;
  } cases[] = {{100, {20}}, {20, {20}}, {19, {19, 1}}, {7, {7, 7, 6}}, {1, std::vector<size_t>(20, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    ServicesEnv::BatchLimit = c.limit;
    const auto batched = Fetch<KeltoDNADefaultItem>("bulk", true);
    ASSERT_TRUE(batched.completed) << batched.failures[0];
    EXPECT_EQ(batched.records, one.records);
    // The balance is one request and both stages split alike: a limit of 7 gives 1 + 2 * 3 = 7
    // requests, a limit of 1 gives 41.
    EXPECT_EQ(proxy_->Calls().size(), 1 + 2 * c.sizes.size());
    for (const auto& selector : {kTokenOfOwnerByIndex, kTokenURI}) {
      SCOPED_TRACE(selector);
      const auto batches = Batches(selector);
      std::vector<size_t> sizes;
      // The multiset keeps repeats and the set made from it below drops them. A size of 20 for
      // both means that no call was lost or sent twice.
      std::multiset<std::string> data;
      for (const auto& b : batches) {
        sizes.push_back(b.size());
        for (const auto& e : b) data.insert(e.data);
      }
      // Sorting through the reverse iterators puts the largest first, as in the table, so the
      // order in which the batches were recorded does not matter.
      std::sort(sizes.rbegin(), sizes.rend());
      EXPECT_EQ(sizes, c.sizes);
      EXPECT_EQ(data.size(), 20u);
      EXPECT_EQ(std::set<std::string>(data.begin(), data.end()).size(), 20u) << "each call goes once";
    }
  }
}

}  // namespace
