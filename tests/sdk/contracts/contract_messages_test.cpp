/*
 * Checks that the contract's message classes turn into the bytes and texts the Ethereum ABI
 * expects: functions into signatures, selectors and call data, events into log topics and data and
 * back, and deployment code into bytes. Outputs go the other way, from returned bytes to a field.
 * Expected values are written out as literals instead of being computed by the classes under test.
 * Fields are set before CallData or EncodeLog is called, since these encode what the object holds
 * at that moment.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ethereum/keccak.h"
#include "sdk/contracts/kelto_contract_events.h"
#include "sdk/contracts/kelto_contract_functions.h"
#include "sdk/contracts/kelto_contract_outputs.h"
#include "sdk/contracts/kelto_smart_contract_deployment.h"

namespace eth = platform::eth;
using namespace KeltoServices::Contracts;

TEST(ContractMessages, CanonicalSignaturesOfEveryFunction) {
  // Messages are held through their base class, so one loop can question them all. An empty result
  // stands for a function that declares no return value to decode.
  struct Case {
    std::unique_ptr<eth::FunctionMessage> message;
    const char* signature;
    std::optional<eth::AbiType> result;
  };
  Case cases[] = {
      {std::make_unique<ApproveFunction>(), "approve(address,uint256)", {}},
      {std::make_unique<BalanceOfFunction>(), "balanceOf(address)", eth::AbiType::Uint256},
      {std::make_unique<GetApprovedFunction>(), "getApproved(uint256)", eth::AbiType::Address},
      {std::make_unique<IsApprovedForAllFunction>(), "isApprovedForAll(address,address)", eth::AbiType::Bool},
      {std::make_unique<NameFunction>(), "name()", eth::AbiType::String},
      {std::make_unique<OwnerFunction>(), "owner()", eth::AbiType::Address},
      {std::make_unique<OwnerOfFunction>(), "ownerOf(uint256)", eth::AbiType::Address},
      {std::make_unique<RenounceOwnershipFunction>(), "renounceOwnership()", {}},
      {std::make_unique<SafeMintFunction>(), "safeMint(address,string)", {}},
      {std::make_unique<SafeTransferFromFunction>(), "safeTransferFrom(address,address,uint256)", {}},
      {std::make_unique<SafeTransferFrom1Function>(), "safeTransferFrom(address,address,uint256,bytes)", {}},
      {std::make_unique<SetApprovalForAllFunction>(), "setApprovalForAll(address,bool)", {}},
      {std::make_unique<SupportsInterfaceFunction>(), "supportsInterface(bytes4)", eth::AbiType::Bool},
      {std::make_unique<SymbolFunction>(), "symbol()", eth::AbiType::String},
      {std::make_unique<TokenByIndexFunction>(), "tokenByIndex(uint256)", eth::AbiType::Uint256},
      {std::make_unique<TokenOfOwnerByIndexFunction>(), "tokenOfOwnerByIndex(address,uint256)", eth::AbiType::Uint256},
      {std::make_unique<TokenURIFunction>(), "tokenURI(uint256)", eth::AbiType::String},
      {std::make_unique<TotalSupplyFunction>(), "totalSupply()", eth::AbiType::Uint256},
      {std::make_unique<TransferFromFunction>(), "transferFrom(address,address,uint256)", {}},
      {std::make_unique<TransferOwnershipFunction>(), "transferOwnership(address)", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message->Signature(), c.signature);
    // Both sides are optionals, so a function that reports a type where none is expected fails as
    // well.
    EXPECT_EQ(c.message->ResultType(), c.result) << c.signature;
    const auto params = c.message->InputParameters();
    // Order counts from 1 while the index counts from 0: params[0] must have order 1. Gaps,
    // duplicates and swapped parameters fail here.
    for (size_t i = 0; i < params.size(); ++i) EXPECT_EQ(params[i].order, static_cast<int>(i + 1)) << c.signature;
    // The fields are still unset at this point; what counts is that there is one value for each
    // declared parameter, as the encoder pairs the two lists.
    EXPECT_EQ(c.message->InputValues().size(), params.size()) << c.signature;
  }
  // The two overloads have the same name on chain, so a contract can tell their calls apart only
  // by the selector, which depends on the parameter list.
  EXPECT_NE(SafeTransferFromFunction().Selector(), SafeTransferFrom1Function().Selector());
}

TEST(ContractMessages, TokenOfOwnerByIndexCallData) {
  TokenOfOwnerByIndexFunction f;
  f.Owner = "0x91BF21fb5Ff10E687580FceBA1cEAec12Ade151A";
  f.Index = 0;
  // Call data is 68 bytes: the 4-byte selector, then two words of 32. The 20-byte address gets 12
  // zero bytes in front, and its checksum case is lost because the hex stands for plain bytes.
  EXPECT_EQ(eth::ToHex(f.CallData()),
            "0x2f745c59"
            "00000000000000000000000091bf21fb5ff10e687580fceba1ceaec12ade151a"
            "0000000000000000000000000000000000000000000000000000000000000000");
}

TEST(ContractMessages, OutputsDecodeTheirOneValue) {
  TokenURIOutputDTO uri;
  // A string result is encoded like a one-parameter tuple: offset 0x20 (32), length 4, then the
  // bytes 61 35 62 30, which are the ASCII codes of a5b0.
  uri.Decode(eth::FromHex("0x0000000000000000000000000000000000000000000000000000000000000020"
                          "0000000000000000000000000000000000000000000000000000000000000004"
                          "6135623000000000000000000000000000000000000000000000000000000000"));
  EXPECT_EQ(uri.ReturnValue1, "a5b0");
  BalanceOfOutputDTO balance;
  balance.Decode(eth::FromHex("0x000000000000000000000000000000000000000000000000000000000000000a"));
  EXPECT_EQ(balance.ReturnValue1, 10);
  OwnerOfOutputDTO owner;
  // One byte is less than the 32-byte word an address needs, so decoding must throw instead of
  // filling in zeros.
  EXPECT_THROW(owner.Decode(eth::FromHex("0x00")), eth::AbiError);
  const auto p = SupportsInterfaceOutputDTO().OutputParameters();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].name, "");
  // Outputs count from 1, as input parameters do.
  EXPECT_EQ(p[0].order, 1);
}

TEST(ContractMessages, EventsRoundTripThroughLogs) {
  TransferEventDTO t;
  t.From = "0x0000000000000000000000000000000000000000";
  t.To = "0x91BF21fb5Ff10E687580FceBA1cEAec12Ade151A";
  t.TokenId = 7;
  const auto log = t.EncodeLog();
  // Topic 0 is the hash of the event signature, and the three indexed parameters follow it. With
  // nothing left unindexed, the data is empty.
  ASSERT_EQ(log.topics.size(), 4u);
  EXPECT_EQ(eth::ToHex(log.topics[0]), "0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef");
  EXPECT_TRUE(log.data.empty());
  TransferEventDTO back;
  // Topics and data are passed separately, as both are needed to rebuild an event that has indexed
  // and plain parameters.
  back.DecodeLog(log.topics, log.data);
  EXPECT_EQ(back.To, t.To);
  EXPECT_EQ(back.TokenId, 7);

  ApprovalForAllEventDTO a;
  a.Owner = t.To;
  a.Operator = t.From;
  a.Approved = true;
  const auto alog = a.EncodeLog();
  // Signature hash, owner and operator make three topics; the approval flag goes into the data as
  // one full word.
  EXPECT_EQ(alog.topics.size(), 3u);
  EXPECT_EQ(alog.data.size(), 32u);  // the one parameter that is not indexed
  ApprovalForAllEventDTO aback;
  aback.DecodeLog(alog.topics, alog.data);
  EXPECT_TRUE(aback.Approved);
  // Another event's log is refused.
  EXPECT_THROW(aback.DecodeLog(log.topics, log.data), eth::AbiError);
}

TEST(ContractMessages, DeploymentWithoutCodeIsEmpty) {
  // With no code given, the text form keeps its bare prefix and the byte form has length 0. The
  // two digits pairs in 0x6080 below become two bytes.
  KeltoSmartContractDeployment none;
  EXPECT_EQ(none.ByteCode(), "0x");
  EXPECT_TRUE(none.Code().empty());
  KeltoSmartContractDeployment some("0x6080");
  EXPECT_EQ(some.Code(), (eth::Bytes{0x60, 0x80}));
}
