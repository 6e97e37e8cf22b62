// Ownership queries against the development stack's node, through a proxy
// that records each call and can answer in the node's place.

#include <gtest/gtest.h>

#include "platform/ethereum/keccak.h"
#include "platform/log/log.h"
#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/dna/html_color.h"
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

// Selectors are kept as "0x" and eight hex digits, the first ten characters of a call's data. The
// encoded arguments therefore begin at character 10.
const std::string kBalanceOf = "0x70a08231";
const std::string kTokenOfOwnerByIndex = "0x2f745c59";
const std::string kTokenURI = "0xc87b56dd";

// Gathers what the completion and failure callbacks deliver. An empty inventory still sets `list`
// to a non-null pointer, so done() tells it apart from a fetch that has not answered. `failures`
// is a vector so that a second failure report shows up as a wrong count.
template <class T>
struct Outcome {
  std::shared_ptr<std::vector<std::shared_ptr<T>>> list;
  std::vector<std::string> failures;
  bool done() const { return list || !failures.empty(); }
};

class ContractsTest : public ::testing::Test {
 protected:
  // The order matters: the proxy takes the node's real address from the loaded config, and only
  // then is SmartContractUrl pointed at the proxy. With the last steps swapped, calls could bypass
  // the recording.
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    ServicesEnv::Load(stack().configFile());
    proxy_ = std::make_unique<integration::RecordingProxy>(stack().config()["SmartContractUrl"].get<std::string>());
    ServicesEnv::SmartContractUrl = proxy_->origin();
    manager_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoSmartContractManager>();
  }
  // ServicesEnv is static state, so the address of a proxy that is about to be destroyed must not
  // carry over into the next test.
  void TearDown() override { ServicesEnv::ResetToDefaults(); }

  // Started on first use and shared by the tests of this suite, since starting a node is slow.
  // Each test still gets its own proxy, engine and manager.
  static integration::DevStack& stack() {
    static integration::DevStack s({"node"});
    return s;
  }
  // A player whose email is not a string, such as null, gets an empty one instead of a JSON type
  // error.
  static KeltoUser User(const std::string& id) {
    const auto& p = stack().Player(id);
    return KeltoUser(p["name"].get<std::string>(), p["email"].is_string() ? p["email"].get<std::string>() : "", "",
                     p["publicKey"].get<std::string>());
  }

  // Looks the id up by the record's pointer and gives "none" when the manager has no entry. The
  // decimal text compares directly with the stack's tokenId strings.
  std::string IdText(const std::shared_ptr<const void>& record) const {
    const auto id = manager_->GetAssetId(record);
    return id ? platform::eth::ToDecimal(*id) : "none";
  }

  // The callbacks write to a local by reference, so the engine is pumped here until one of them
  // has fired, not in the caller. A timeout is a non-fatal failure, and the caller then sees
  // neither a list nor a reason.
  template <class T>
  Outcome<T> FetchItems(const KeltoUser& user) {
    Outcome<T> out;
    manager_->GetItems<T>(
        user, KeltoDNAFilter::DefaultItemFilter(), [&](auto list) { out.list = list; },
        [&](const std::string& why) { out.failures.push_back(why); });
    EXPECT_TRUE(integration::PumpUntil(engine_, [&] { return out.done(); }));
    integration::PumpFor(engine_, 0.05);  // nothing more may arrive
    return out;
  }

  tests::ScratchData data_;
  // The proxy outlives the engine, whose web client holds connections to it.
  std::unique_ptr<integration::RecordingProxy> proxy_;
  platform::Engine engine_;
  platform::CapturingLog log_;
  // Not owned: this points at the component SetUp added to engine_, and is of use only while the
  // engine lives.
  KeltoSmartContractManager* manager_ = nullptr;
};

// Pins the exact call sequence as well as the decoded records: one balance query, then an index
// lookup and a URI read for each item in turn.
TEST_F(ContractsTest, ItemsArriveInOwnerOrderAfterOneBalanceAndTwoCallsEach) {
  const auto& dev = stack().Player("dev");
  const auto out = FetchItems<KeltoDNADefaultItem>(User("dev"));
  ASSERT_TRUE(out.failures.empty()) << out.failures[0];
  ASSERT_TRUE(out.list);
  const auto& expected = dev["items"];
  ASSERT_EQ(out.list->size(), expected.size());

  const auto calls = proxy_->Calls();
  // Fatal on purpose, because the loop below indexes `calls` by position. Three items, for
  // example, would need 1 + 2 * 3 = 7 calls.
  ASSERT_EQ(calls.size(), 1 + 2 * expected.size());
  const std::string address = dev["address"];
  EXPECT_EQ(calls[0].selector, kBalanceOf);
  // Item 0 uses calls 1 and 2, item 1 uses calls 3 and 4. In the data, 10 characters of prefix and
  // selector and the 64 hex digits of the owner word come first, so the index word starts at
  // character 74.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[1 + 2 * i].selector, kTokenOfOwnerByIndex) << i;
    EXPECT_EQ(calls[2 + 2 * i].selector, kTokenURI) << i;
    // tokenOfOwnerByIndex's second word is the index.
    EXPECT_EQ(std::stoul(calls[1 + 2 * i].data.substr(10 + 64), nullptr, 16), i);
  }
  // Covers the balance call too, not just the calls made per item. The quoted "latest" is the
  // JSON-RPC block tag that asks for the newest state.
  for (const auto& c : calls) {
    EXPECT_EQ(c.from, address) << "the player address, in EIP-55 case, is the sender";
    EXPECT_NE(c.body.find("\"latest\""), std::string::npos);
  }

  // An absent optional becomes "" and so fails against a non-empty expected value. The id is
  // looked up with the very pointer the list holds, as the manager knows records by address.
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& want = expected[i]["values"];
    const auto& got = *(*out.list)[i];
    EXPECT_EQ(got.classical_element.value_or(""), want["classical_element"].get<std::string>()) << i;
    EXPECT_EQ(got.weapon_material.value_or(""), want["weapon_material"].get<std::string>()) << i;
    EXPECT_EQ(got.damage_nd, want["damage_nd"].get<uint32_t>()) << i;
    EXPECT_EQ(got.magical_exp, want["magical_exp"].get<uint32_t>()) << i;
    EXPECT_EQ(got.primary_color, *KeltoUtils::ParseHtmlColor(want["primary_color"].get<std::string>())) << i;
    EXPECT_EQ(IdText((*out.list)[i]), expected[i]["tokenId"].get<std::string>());
  }
  // The set drops duplicates, so this checks that the dev player's items cover all four elements
  // between them. A record without an element would add "" and break the equality.
  std::set<std::string> elements;
  for (const auto& r : *out.list) elements.insert(r->classical_element.value_or(""));
  EXPECT_EQ(elements, (std::set<std::string>{"Air", "Earth", "Fire", "Water"}));
}

// A balance of zero must end the fetch successfully: with no items the call count is 1 + 2 * 0 =
// 1, and the list is present but empty.
TEST_F(ContractsTest, AnEmptyInventoryIsOneCallAndAnEmptyList) {
  const auto out = FetchItems<KeltoDNADefaultItem>(User("empty"));
  ASSERT_TRUE(out.list);
  EXPECT_TRUE(out.list->empty());
  const auto calls = proxy_->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].selector, kBalanceOf);
}

// Fetches the same avatars twice to compare identity, then reads a single avatar by token id
// although the asking user does not own it.
TEST_F(ContractsTest, AvatarsWithOutfitsAndAnAvatarOwnedBySomeoneElse) {
  const auto& dev = stack().Player("dev");
  std::shared_ptr<std::vector<std::shared_ptr<KeltoDNACustomAvatar>>> first, second;
  // Both fetches are started before the engine is stepped. No failure callback is passed, so a
  // failed fetch shows up as PumpUntil timing out.
  manager_->GetAvatars<KeltoDNACustomAvatar>(User("dev"), KeltoDNAFilter::DefaultAvatarFilter(),
                                              [&](auto l) { first = l; });
  manager_->GetAvatars<KeltoDNACustomAvatar>(User("dev"), KeltoDNAFilter::DefaultAvatarFilter(),
                                              [&](auto l) { second = l; });
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return first && second; }));
  ASSERT_EQ(first->size(), dev["avatars"].size());
  for (size_t i = 0; i < first->size(); ++i) {
    const auto& want = dev["avatars"][i]["values"];
    EXPECT_EQ((*first)[i]->mask.value_or(""), want["mask"].get<std::string>());
    EXPECT_EQ((*first)[i]->hat.value_or(""), want["hat"].get<std::string>());
    // Without this line an absent mask would pass unnoticed if the expected text were empty too.
    EXPECT_FALSE((*first)[i]->mask.value_or("").empty());
    EXPECT_EQ((*first)[i]->secondary_color, *KeltoUtils::ParseHtmlColor(want["secondary_color"].get<std::string>()));
    // Two fetches give two objects, each with its entry and the same id.
    EXPECT_NE((*first)[i], (*second)[i]);
    EXPECT_EQ(IdText((*first)[i]), IdText((*second)[i]));
  }

  const auto& theirs = stack().Player("other")["avatars"][0];
  std::shared_ptr<KeltoDNACustomAvatar> got;
  // Drops the calls of the two list fetches, so that the counts below cover the single read alone.
  proxy_->ClearCalls();
  manager_->GetAvatar<KeltoDNACustomAvatar>(User("dev"), KeltoDNAFilter::DefaultAvatarFilter(),
                                             platform::eth::ParseDecimal(theirs["tokenId"].get<std::string>()),
                                             [&](auto r) { got = r; });
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return got != nullptr; }));
  EXPECT_EQ(got->hat.value_or(""), theirs["values"]["hat"].get<std::string>());
  EXPECT_EQ(IdText(got), theirs["tokenId"].get<std::string>());
  // A read by token id goes straight to tokenURI with no balance or index query. The sender is
  // still the asking player, not the avatar's owner.
  ASSERT_EQ(proxy_->Calls().size(), 1u);
  EXPECT_EQ(proxy_->Calls()[0].selector, kTokenURI);
  EXPECT_EQ(proxy_->Calls()[0].from, dev["address"].get<std::string>());

  // Neither a record built outside a fetch nor a null pointer has an entry in the manager's table.
  EXPECT_EQ(IdText(std::make_shared<KeltoDNACustomAvatar>()), "none");
  EXPECT_EQ(IdText(nullptr), "none");
}

TEST_F(ContractsTest, ANodeThatIsDownFailsTheFetchWithTheReason) {
  // Nothing is expected to listen on port 1, so the connection fails. SetUp has already created
  // the manager, so the test relies on the address being read when a fetch starts.
  ServicesEnv::SmartContractUrl = "http://127.0.0.1:1";
  const auto out = FetchItems<KeltoDNADefaultItem>(User("dev"));
  EXPECT_FALSE(out.list);
  ASSERT_EQ(out.failures.size(), 1u);
  EXPECT_NE(out.failures[0].find("balanceOf: the node could not be reached"), std::string::npos) << out.failures[0];
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoSmartContractManager- Failed to read items: balanceOf"));
}

// Replaces one chosen answer per case and checks the reported reason, that no further call
// follows, and how many records were entered before the failure.
TEST_F(ContractsTest, NodeErrorsEndTheFetchNamingTheFunction) {
  struct Case {
    const char* what;
    // Counted from zero: 0 is balanceOf, 1 and 2 are the first item's index and URI calls, 3 and 4
    // the second item's.
    size_t atCall;
    int status;
    std::string body;  // "{id}" becomes the request's id
    const char* expected;
    // Growth of the asset id table during the failed fetch. In the last case the first item is
    // complete by call 2, so one entry exists when call 4 fails.
    size_t recordsEntered;
  };
  // One 32-byte ABI word holding 2, used as a string length. The last case's result is the offset
  // 0x20, this length, then the bytes 30 78, so it decodes properly to the text "0x" and fails
  // only as DNA.
  const std::string two = "0000000000000000000000000000000000000000000000000000000000000002";
  const Case cases[] = {
      {"HTTP error", 0, 500, "upstream broke", "balanceOf: HTTP 500 from the node", 0},
      {"JSON-RPC error", 1, 200, R"({"jsonrpc":"2.0","id":{id},"error":{"code":-32603,"message":"internal"}})",
       "tokenOfOwnerByIndex: the node answered with an error: internal (code -32603)", 0},
      {"not JSON", 0, 200, "<html>", "balanceOf: the answer is not a JSON-RPC object", 0},
      {"short result", 2, 200, R"({"jsonrpc":"2.0","id":{id},"result":"0x0000"})",
       "tokenURI: the result does not decode (2 bytes): parameter 1 (string)", 0},
      {"no result", 0, 200, R"({"jsonrpc":"2.0","id":{id}})", "balanceOf: the answer has no result text", 0},
      {"another request's answer", 0, 200, R"({"jsonrpc":"2.0","id":987654,"result":"0x"})",
       "balanceOf: the answer is for another request", 0},
      {"DNA not hex", 4, 200,
       R"({"jsonrpc":"2.0","id":{id},"result":"0x0000000000000000000000000000000000000000000000000000000000000020)" +
           two + "3078000000000000000000000000000000000000000000000000000000000000\"}",
       "the DNA \"0x\" does not decode", 1},
  };
  // Manager, proxy and log live on across the cases, so recorded calls and log lines are cleared
  // first. The fault relies on `index` counting from the last ClearCalls.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    proxy_->ClearCalls();
    log_.Clear();
    proxy_->SetFault([&](size_t index, const ProxiedCall& call, const std::string* real, FaultAnswer& answer) {
      // Steps in only when no real answer is passed and only at the chosen call, so the earlier
      // calls get the node's true answers.
      if (real || index != c.atCall) return false;
      // dump() keeps the id in its JSON form, so the spliced body stays valid whether the id is a
      // number or a quoted string.
      const auto id = nlohmann::json::parse(call.body)["id"].dump();
      answer.status = c.status;
      answer.body = c.body;
      if (auto at = answer.body.find("{id}"); at != std::string::npos) answer.body.replace(at, 4, id);
      return true;
    });
    // Compared as a difference, because the table belongs to a manager that all the cases share.
    const size_t before = manager_->assetIdTableSize();
    const auto out = FetchItems<KeltoDNADefaultItem>(User("dev"));
    EXPECT_FALSE(out.list);
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_NE(out.failures[0].find(c.expected), std::string::npos) << out.failures[0];
    EXPECT_EQ(proxy_->Calls().size(), c.atCall + 1) << "the fetch stops at the failed call";
    EXPECT_EQ(manager_->assetIdTableSize() - before, c.recordsEntered);
    EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoSmartContractManager- "));
  }
}

// No fault is set here, so the error comes from the node itself. The failure must name the token
// and the function and still carry the node's own wording.
TEST_F(ContractsTest, ATokenThatDoesNotExistIsTheNodesRevert) {
  std::vector<std::string> failures;
  bool completed = false;
  manager_->GetItem<KeltoDNADefaultItem>(
      User("dev"), KeltoDNAFilter::DefaultItemFilter(), 999999, [&](auto) { completed = true; },
      [&](const std::string& why) { failures.push_back(why); });
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return completed || !failures.empty(); }));
  EXPECT_FALSE(completed);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Failed to read item 999999: tokenURI: the node answered with an error"),
            std::string::npos)
      << failures[0];
  EXPECT_NE(failures[0].find("revert"), std::string::npos) << failures[0];
}

}  // namespace
