/*
 * Describes contract events as messages that list their parameters and convert their fields to and
 * from plain value lists. Each base class keeps one order in three places, EventParameters,
 * EventValues and SetEventValues, where list position 0 is the parameter numbered 1. Changing one
 * without the others puts values into the wrong fields, often unnoticed because neighbouring
 * fields share a type. The derived classes add nothing.
 */
#pragma once
// Event messages of the asset contracts. Indexed parameters travel as log
// topics after the event's own topic (the hash of its signature).

#include <string>
#include <vector>

#include "platform/ethereum/messages.h"

namespace KeltoServices::Contracts {

// In ERC-721 a zero address in Approved means that the token's approval was cleared.
class ApprovalEventDTOBase : public platform::eth::EventMessage {
 public:
  std::string Owner;
  std::string Approved;
  platform::eth::uint256 TokenId = 0;
  std::string_view EventName() const override { return "Approval"; }
  std::vector<platform::eth::AbiParameter> EventParameters() const override {
    return {{platform::eth::AbiType::Address, "owner", 1, true},
            {platform::eth::AbiType::Address, "approved", 2, true},
            {platform::eth::AbiType::Uint256, "tokenId", 3, true}};
  }
  std::vector<platform::eth::AbiValue> EventValues() const override { return {Owner, Approved, TokenId}; }
  void SetEventValues(std::vector<platform::eth::AbiValue> values) override {
    // at() throws when the list is too short and std::get when a value holds another type; fields
    // set before the throw keep their new values.
    Owner = std::get<std::string>(std::move(values.at(0)));
    Approved = std::get<std::string>(std::move(values.at(1)));
    TokenId = std::get<platform::eth::uint256>(std::move(values.at(2)));
  }
};
class ApprovalEventDTO : public ApprovalEventDTOBase {};

// Covers all of an owner's tokens at once, so there is no token id; Approved false reports a
// withdrawal.
class ApprovalForAllEventDTOBase : public platform::eth::EventMessage {
 public:
  std::string Owner;
  std::string Operator;
  bool Approved = false;
  std::string_view EventName() const override { return "ApprovalForAll"; }
  std::vector<platform::eth::AbiParameter> EventParameters() const override {
    // Only the two addresses are indexed; the flag travels in the log's data, not in a topic.
    return {{platform::eth::AbiType::Address, "owner", 1, true},
            {platform::eth::AbiType::Address, "operator", 2, true},
            {platform::eth::AbiType::Bool, "approved", 3, false}};
  }
  std::vector<platform::eth::AbiValue> EventValues() const override { return {Owner, Operator, Approved}; }
  void SetEventValues(std::vector<platform::eth::AbiValue> values) override {
    Owner = std::get<std::string>(std::move(values.at(0)));
    Operator = std::get<std::string>(std::move(values.at(1)));
    Approved = std::get<bool>(std::move(values.at(2)));
  }
};
class ApprovalForAllEventDTO : public ApprovalForAllEventDTOBase {};

// Concerns the contract's owner, not a token's holder.
class OwnershipTransferredEventDTOBase : public platform::eth::EventMessage {
 public:
  std::string PreviousOwner;
  std::string NewOwner;
  std::string_view EventName() const override { return "OwnershipTransferred"; }
  std::vector<platform::eth::AbiParameter> EventParameters() const override {
    return {{platform::eth::AbiType::Address, "previousOwner", 1, true},
            {platform::eth::AbiType::Address, "newOwner", 2, true}};
  }
  std::vector<platform::eth::AbiValue> EventValues() const override { return {PreviousOwner, NewOwner}; }
  void SetEventValues(std::vector<platform::eth::AbiValue> values) override {
    PreviousOwner = std::get<std::string>(std::move(values.at(0)));
    NewOwner = std::get<std::string>(std::move(values.at(1)));
  }
};
class OwnershipTransferredEventDTO : public OwnershipTransferredEventDTOBase {};

// ERC-721 reports minting with a zero From and burning with a zero To.
class TransferEventDTOBase : public platform::eth::EventMessage {
 public:
  std::string From;
  std::string To;
  platform::eth::uint256 TokenId = 0;
  std::string_view EventName() const override { return "Transfer"; }
  std::vector<platform::eth::AbiParameter> EventParameters() const override {
    // ERC-20's Transfer has the same signature, hence the same first topic, but leaves the uint256
    // unindexed; the indexed tokenId is what tells them apart.
    return {{platform::eth::AbiType::Address, "from", 1, true},
            {platform::eth::AbiType::Address, "to", 2, true},
            {platform::eth::AbiType::Uint256, "tokenId", 3, true}};
  }
  std::vector<platform::eth::AbiValue> EventValues() const override { return {From, To, TokenId}; }
  void SetEventValues(std::vector<platform::eth::AbiValue> values) override {
    From = std::get<std::string>(std::move(values.at(0)));
    To = std::get<std::string>(std::move(values.at(1)));
    TokenId = std::get<platform::eth::uint256>(std::move(values.at(2)));
  }
};
class TransferEventDTO : public TransferEventDTOBase {};

}  // namespace KeltoServices::Contracts
