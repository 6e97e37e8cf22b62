#pragma once
// The routines of KeltoSmartContractManager (templates on the record type).

#include <limits>

#include "sdk/auth/convert.h"
#include "sdk/contracts/kelto_contract_functions.h"
#include "sdk/contracts/kelto_contract_outputs.h"

namespace KeltoServices {

template <class T>
void KeltoSmartContractManager::GetAvatars(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                           ListCallback<T> onComplete, FailureCallback onFailure) {
  StartCoroutine(ReadAll<T>(Contract::Avatars, user.PublicKey, filter, std::move(onComplete), std::move(onFailure)));
}

template <class T>
void KeltoSmartContractManager::GetItems(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                         ListCallback<T> onCompelte, FailureCallback onFailure) {
  StartCoroutine(ReadAll<T>(Contract::Items, user.PublicKey, filter, std::move(onCompelte), std::move(onFailure)));
}

template <class T>
void KeltoSmartContractManager::GetAvatar(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                          platform::eth::uint256 assetId, RecordCallback<T> onComplete,
                                          FailureCallback onFailure) {
  StartCoroutine(
      ReadOne<T>(Contract::Avatars, user.PublicKey, filter, assetId, std::move(onComplete), std::move(onFailure)));
}

template <class T>
void KeltoSmartContractManager::GetItem(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                        platform::eth::uint256 assetId, RecordCallback<T> onComplete,
                                        FailureCallback onFailure) {
  StartCoroutine(
      ReadOne<T>(Contract::Items, user.PublicKey, filter, assetId, std::move(onComplete), std::move(onFailure)));
}

template <class T>
std::shared_ptr<T> KeltoSmartContractManager::Decode(const DNA::KeltoDNAFilter& filter, const std::string& dna,
                                                     std::string& error) {
  try {
    return filter.FilterDNA<T>(KeltoUtils::Convert::HexStringToBinary(dna));
  } catch (const std::exception& e) {
    error = std::string("the DNA \"") + dna + "\" does not decode: " + e.what();
    return nullptr;
  }
}

template <class T>
platform::Routine KeltoSmartContractManager::ReadToken(Contract contract, const std::string& from,
                                                       const DNA::KeltoDNAFilter& filter, platform::eth::uint256 id,
                                                       std::shared_ptr<T>& out, std::string& error) {
  Contracts::TokenURIFunction tokenURI;
  tokenURI.TokenId = id;
  Contracts::TokenURIOutputDTO dna;
  platform::eth::CallResult result;
  co_await platform::eth::EthCall(NodeUrl(), from, ContractAddress(contract), tokenURI, dna, result);
  if (!result.ok) {
    error = result.error;
    co_return;
  }
  out = Decode<T>(filter, dna.ReturnValue1, error);
  if (out) AddAssetToIdTable(out, id);
}

template <class T>
platform::Routine KeltoSmartContractManager::ReadAll(Contract contract, std::string publicKey,
                                                     DNA::KeltoDNAFilter filter, ListCallback<T> onComplete,
                                                     FailureCallback onFailure) {
  const std::string what = std::string("Failed to read ") + ContractNoun(contract) + "s";
  const auto from = PlayerAddressOrFail(publicKey, what, onFailure);
  if (!from) co_return;
  auto list = std::make_shared<Records<T>>();

  Contracts::BalanceOfFunction balanceOf;
  balanceOf.Owner = *from;
  Contracts::BalanceOfOutputDTO balance;
  platform::eth::CallResult result;
  co_await platform::eth::EthCall(NodeUrl(), *from, ContractAddress(contract), balanceOf, balance, result);
  if (!result.ok) co_return Fail(what, result.error, onFailure);
  // The owner index is a 32-bit signed integer.
  if (balance.ReturnValue1 > std::numeric_limits<int32_t>::max())
    co_return Fail(what, "balanceOf: " + platform::eth::ToDecimal(balance.ReturnValue1) + " tokens are more than can be listed",
                   onFailure);
  const auto count = static_cast<int32_t>(balance.ReturnValue1);

  for (int32_t i = 0; i < count; ++i) {
    Contracts::TokenOfOwnerByIndexFunction byIndex;
    byIndex.Owner = *from;
    byIndex.Index = i;
    Contracts::TokenOfOwnerByIndexOutputDTO token;
    co_await platform::eth::EthCall(NodeUrl(), *from, ContractAddress(contract), byIndex, token, result);
    if (!result.ok) co_return Fail(what, result.error, onFailure);
    std::shared_ptr<T> record;
    std::string error;
    co_await ReadToken<T>(contract, *from, filter, token.ReturnValue1, record, error);
    if (!record) co_return Fail(what, error, onFailure);
    list->push_back(std::move(record));
  }
  if (onComplete) onComplete(std::move(list));
}

template <class T>
platform::Routine KeltoSmartContractManager::ReadOne(Contract contract, std::string publicKey,
                                                     DNA::KeltoDNAFilter filter, platform::eth::uint256 id,
                                                     RecordCallback<T> onComplete, FailureCallback onFailure) {
  const std::string what =
      std::string("Failed to read ") + ContractNoun(contract) + " " + platform::eth::ToDecimal(id);
  const auto from = PlayerAddressOrFail(publicKey, what, onFailure);
  if (!from) co_return;
  std::shared_ptr<T> record;
  std::string error;
  co_await ReadToken<T>(contract, *from, filter, id, record, error);
  if (!record) co_return Fail(what, error, onFailure);
  if (onComplete) onComplete(std::move(record));
}

}  // namespace KeltoServices
