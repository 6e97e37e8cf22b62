/*
 * Describes calls to an asset contract as data: a name, a typed parameter list and the values in
 * the same order. The selector depends on the name and the parameter types, so changing either
 * addresses another function, while parameter names do not count. Messages that override
 * ResultType are reads whose answer has that single type; the rest change the contract's state and
 * declare none here. InputParameters and InputValues must be kept in step, since ABI arguments go
 * by position.
 */
#pragma once
// Function messages of the asset contracts (ERC-721 with enumeration,
// per-token URI, an owner and safeMint). Each XFunctionBase holds the
// inputs as properties in ABI position order; XFunction adds nothing.
// The two safeTransferFrom overloads differ by their fourth input, and so
// by their selectors.

#include <optional>
#include <string>
#include <vector>

#include "platform/ethereum/messages.h"

namespace KeltoServices::Contracts {

// Shares its signature, approve(address,uint256), and so its selector with ERC-20; the number here
// is a token id, not an amount.
class ApproveFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string To;
  // Defaults to 0, which can be a real token's id, so a forgotten assignment does not show in the
  // message.
  platform::eth::uint256 TokenId = 0;
  std::string_view FunctionName() const override { return "approve"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "to", 1}, {platform::eth::AbiType::Uint256, "tokenId", 2}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {To, TokenId}; }
};
class ApproveFunction : public ApproveFunctionBase {};

// Counts the owner's tokens; the count is the upper bound for Index in
// TokenOfOwnerByIndexFunction.
class BalanceOfFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string Owner;
  std::string_view FunctionName() const override { return "balanceOf"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "owner", 1}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {Owner}; }
  // The result type is not part of the selector: a wrong one here would still call the function
  // but misdescribe its answer.
  std::optional<platform::eth::AbiType> ResultType() const override {
    return platform::eth::AbiType::Uint256;
  }
};
class BalanceOfFunction : public BalanceOfFunctionBase {};

// Asks for the one address approved for a single token; ERC-721 answers the zero address when
// there is none.
class GetApprovedFunctionBase : public platform::eth::FunctionMessage {
 public:
  platform::eth::uint256 TokenId = 0;
  std::string_view FunctionName() const override { return "getApproved"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Uint256, "tokenId", 1}};
  }
  // The braces build a list holding one value; vector's size constructor is not chosen, so an id
  // of 5 gives one entry, not five.
  std::vector<platform::eth::AbiValue> InputValues() const override { return {TokenId}; }
  std::optional<platform::eth::AbiType> ResultType() const override {
    return platform::eth::AbiType::Address;
  }
};
class GetApprovedFunction : public GetApprovedFunctionBase {};

// Asks about the operator right that SetApprovalForAllFunction grants, which is separate from the
// per-token approval of GetApprovedFunction.
class IsApprovedForAllFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string Owner;
  std::string Operator;
  std::string_view FunctionName() const override { return "isApprovedForAll"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "owner", 1}, {platform::eth::AbiType::Address, "operator", 2}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {Owner, Operator}; }
  std::optional<platform::eth::AbiType> ResultType() const override { return platform::eth::AbiType::Bool; }
};
class IsApprovedForAllFunction : public IsApprovedForAllFunctionBase {};

// Without inputs the call data is just the four selector bytes.
class NameFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string_view FunctionName() const override { return "name"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override { return {}; }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {}; }
  // A string is a dynamic ABI type: the answer starts with an offset, then come the length and the
  // padded bytes.
  std::optional<platform::eth::AbiType> ResultType() const override { return platform::eth::AbiType::String; }
};
class NameFunction : public NameFunctionBase {};

// Reads the owner of the contract itself; OwnerOfFunction reads the holder of a token.
class OwnerFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string_view FunctionName() const override { return "owner"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override { return {}; }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {}; }
  std::optional<platform::eth::AbiType> ResultType() const override {
    return platform::eth::AbiType::Address;
  }
};
class OwnerFunction : public OwnerFunctionBase {};

// ERC-721 makes this call fail for a token without an owner, so expect an error there rather than
// a zero address.
class OwnerOfFunctionBase : public platform::eth::FunctionMessage {
 public:
  platform::eth::uint256 TokenId = 0;
  std::string_view FunctionName() const override { return "ownerOf"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Uint256, "tokenId", 1}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {TokenId}; }
  std::optional<platform::eth::AbiType> ResultType() const override {
    return platform::eth::AbiType::Address;
  }
};
class OwnerOfFunction : public OwnerOfFunctionBase {};

// Gives up contract ownership without naming a successor, hence the empty input list.
class RenounceOwnershipFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string_view FunctionName() const override { return "renounceOwnership"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override { return {}; }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {}; }
};
class RenounceOwnershipFunction : public RenounceOwnershipFunctionBase {};

// Creates a token for To with its URI. The new id is not an input and no result is declared, so it
// has to be learnt elsewhere, such as from the Transfer event.
class SafeMintFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string To;
  std::string Uri;
  std::string_view FunctionName() const override { return "safeMint"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    // The string is encoded behind the fixed part: two 32-byte words come first, so the second
    // holds the offset 64.
    return {{platform::eth::AbiType::Address, "to", 1}, {platform::eth::AbiType::String, "uri", 2}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {To, Uri}; }
};
class SafeMintFunction : public SafeMintFunctionBase {};

// Three-input form. Under ERC-721 a receiving contract must accept the token, or the transfer
// fails.
class SafeTransferFromFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string From;
  std::string To;
  platform::eth::uint256 TokenId = 0;
  std::string_view FunctionName() const override { return "safeTransferFrom"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "from", 1},
            {platform::eth::AbiType::Address, "to", 2},
            {platform::eth::AbiType::Uint256, "tokenId", 3}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {From, To, TokenId}; }
};
class SafeTransferFromFunction : public SafeTransferFromFunctionBase {};

// Four-input form, which hands Data on to a receiving contract. The 1 belongs only to the class
// name; the contract's function is still safeTransferFrom.
class SafeTransferFrom1FunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string From;
  std::string To;
  platform::eth::uint256 TokenId = 0;
  platform::eth::Bytes Data;
  std::string_view FunctionName() const override { return "safeTransferFrom"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    // Bytes is dynamic, so the fourth word holds an offset, 4 times 32 or 128, to the length and
    // content.
    return {{platform::eth::AbiType::Address, "from", 1},
            {platform::eth::AbiType::Address, "to", 2},
            {platform::eth::AbiType::Uint256, "tokenId", 3},
            {platform::eth::AbiType::Bytes, "data", 4}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {From, To, TokenId, Data}; }
};
class SafeTransferFrom1Function : public SafeTransferFrom1FunctionBase {};

// Grants or withdraws an operator's right over all tokens of the sender, who is not an input
// because the contract takes the caller.
class SetApprovalForAllFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string Operator;
  // An untouched message withdraws the right; granting needs an explicit true.
  bool Approved = false;
  std::string_view FunctionName() const override { return "setApprovalForAll"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "operator", 1}, {platform::eth::AbiType::Bool, "approved", 2}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {Operator, Approved}; }
};
class SetApprovalForAllFunction : public SetApprovalForAllFunctionBase {};

// The ERC-165 query; the id 0x80ac58cd, for instance, asks about ERC-721.
class SupportsInterfaceFunctionBase : public platform::eth::FunctionMessage {
 public:
  platform::eth::Bytes InterfaceId = platform::eth::Bytes(4);
  std::string_view FunctionName() const override { return "supportsInterface"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    // A bytes4 sits at the left of its 32-byte word with zeros after it, unlike a number, which
    // sits at the right.
    return {{platform::eth::AbiType::Bytes4, "interfaceId", 1}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {InterfaceId}; }
  std::optional<platform::eth::AbiType> ResultType() const override { return platform::eth::AbiType::Bool; }
};
class SupportsInterfaceFunction : public SupportsInterfaceFunctionBase {};

// Differs from NameFunction only in the name and so in the selector.
class SymbolFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string_view FunctionName() const override { return "symbol"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override { return {}; }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {}; }
  std::optional<platform::eth::AbiType> ResultType() const override { return platform::eth::AbiType::String; }
};
class SymbolFunction : public SymbolFunctionBase {};

// Index is a position from 0, not a token id: with a total supply of 3 the valid ones are 0 to 2.
// ERC-721 does not fix the order, so an index does not identify a token lastingly.
class TokenByIndexFunctionBase : public platform::eth::FunctionMessage {
 public:
  platform::eth::uint256 Index = 0;
  std::string_view FunctionName() const override { return "tokenByIndex"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Uint256, "index", 1}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {Index}; }
  std::optional<platform::eth::AbiType> ResultType() const override {
    return platform::eth::AbiType::Uint256;
  }
};
class TokenByIndexFunction : public TokenByIndexFunctionBase {};

// Walks one owner's tokens: read BalanceOfFunction first, then ask for 0 up to that count minus
// one. A transfer between the calls can shift the positions.
class TokenOfOwnerByIndexFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string Owner;
  platform::eth::uint256 Index = 0;
  std::string_view FunctionName() const override { return "tokenOfOwnerByIndex"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "owner", 1}, {platform::eth::AbiType::Uint256, "index", 2}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {Owner, Index}; }
  std::optional<platform::eth::AbiType> ResultType() const override {
    return platform::eth::AbiType::Uint256;
  }
};
class TokenOfOwnerByIndexFunction : public TokenOfOwnerByIndexFunctionBase {};

class TokenURIFunctionBase : public platform::eth::FunctionMessage {
 public:
  platform::eth::uint256 TokenId = 0;
  // The capitals matter, since the selector hashes the exact spelling: tokenUri would be another
  // function.
  std::string_view FunctionName() const override { return "tokenURI"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Uint256, "tokenId", 1}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {TokenId}; }
  std::optional<platform::eth::AbiType> ResultType() const override { return platform::eth::AbiType::String; }
};
class TokenURIFunction : public TokenURIFunctionBase {};

// Gives the upper bound for Index in TokenByIndexFunction.
class TotalSupplyFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string_view FunctionName() const override { return "totalSupply"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override { return {}; }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {}; }
  std::optional<platform::eth::AbiType> ResultType() const override {
    return platform::eth::AbiType::Uint256;
  }
};
class TotalSupplyFunction : public TotalSupplyFunctionBase {};

// Moves a token without the receiver check of the safeTransferFrom forms. The signature equals
// that of ERC-20's transferFrom, where the number is an amount.
class TransferFromFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string From;
  std::string To;
  platform::eth::uint256 TokenId = 0;
  std::string_view FunctionName() const override { return "transferFrom"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "from", 1},
            {platform::eth::AbiType::Address, "to", 2},
            {platform::eth::AbiType::Uint256, "tokenId", 3}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {From, To, TokenId}; }
};
class TransferFromFunction : public TransferFromFunctionBase {};

// Hands over the contract, not a token; OwnerFunction reads the present owner.
class TransferOwnershipFunctionBase : public platform::eth::FunctionMessage {
 public:
  std::string NewOwner;
  std::string_view FunctionName() const override { return "transferOwnership"; }
  std::vector<platform::eth::AbiParameter> InputParameters() const override {
    return {{platform::eth::AbiType::Address, "newOwner", 1}};
  }
  std::vector<platform::eth::AbiValue> InputValues() const override { return {NewOwner}; }
};
class TransferOwnershipFunction : public TransferOwnershipFunctionBase {};

}  // namespace KeltoServices::Contracts
