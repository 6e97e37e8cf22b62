/*
 * Reads tokens from the avatar or item contract and turns their DNA into records of the caller's
 * type. The public calls copy what they need into a routine and return; ReadAll and ReadOne then
 * resolve the player address, check the chain and make the contract calls. ReadAll asks for the
 * balance, tries ReadBatched when batching is on, and loops over ReadToken when it is off or the
 * node refuses batches. Both ways enter a record in the id table before it joins the list.
 */
#pragma once
// The routines of KeltoSmartContractManager (templates on the record type).

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/ethereum/eth_batch.h"
#include "platform/log/log.h"
#include "sdk/auth/convert.h"
#include "sdk/contracts/kelto_contract_functions.h"
#include "sdk/contracts/kelto_contract_outputs.h"
#include "sdk/services_env.h"

namespace KeltoServices {

// ReadAll takes the key, the filter and the callbacks by value, because the routine runs on after
// this call returns and the caller's `user` and `filter` may be gone by then.
template <class T>
void KeltoSmartContractManager::GetAvatars(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                           ListCallback<T> onComplete, FailureCallback onFailure, Decoder<T> decode) {
  StartCoroutine(ReadAll<T>(Contract::Avatars, user.PublicKey, filter, std::move(onComplete), std::move(onFailure),
                            OrFilter<T>(std::move(decode))));
}

template <class T>
void KeltoSmartContractManager::GetItems(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                         ListCallback<T> onCompelte, FailureCallback onFailure, Decoder<T> decode) {
  StartCoroutine(ReadAll<T>(Contract::Items, user.PublicKey, filter, std::move(onCompelte), std::move(onFailure),
                            OrFilter<T>(std::move(decode))));
}

template <class T>
void KeltoSmartContractManager::GetAvatar(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                          platform::eth::uint256 assetId, RecordCallback<T> onComplete,
                                          FailureCallback onFailure, Decoder<T> decode) {
  StartCoroutine(ReadOne<T>(Contract::Avatars, user.PublicKey, filter, assetId, std::move(onComplete),
                            std::move(onFailure), OrFilter<T>(std::move(decode))));
}

template <class T>
void KeltoSmartContractManager::GetItem(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                                        platform::eth::uint256 assetId, RecordCallback<T> onComplete,
                                        FailureCallback onFailure, Decoder<T> decode) {
  StartCoroutine(ReadOne<T>(Contract::Items, user.PublicKey, filter, assetId, std::move(onComplete),
                            std::move(onFailure), OrFilter<T>(std::move(decode))));
}

// Settles the decoder before the routine starts. For an abstract T the FilterDNA<T> lambda is not
// instantiated, as no such object can be created; an empty decoder then stays empty and Decode
// reports it.
template <class T>
KeltoSmartContractManager::Decoder<T> KeltoSmartContractManager::OrFilter(Decoder<T> decode) {
  if constexpr (!std::is_abstract_v<T>)
    if (!decode)
      return [](const DNA::KeltoDNAFilter& filter, std::string_view bits) { return filter.FilterDNA<T>(bits); };
  return decode;
}

template <class T>
std::shared_ptr<T> KeltoSmartContractManager::Decode(const Decoder<T>& decode, const DNA::KeltoDNAFilter& filter,
                                                     const std::string& dna, std::string& error) {
  // Any std::exception from the hex conversion or the decoder, and the one thrown for a missing
  // decoder, becomes an error text here, so it does not unwind through the waiting routines.
  try {
    if (!decode) throw std::logic_error("no way to make the record");
    return decode(filter, KeltoUtils::Convert::HexStringToBinary(dna));
  } catch (const std::exception& e) {
    error = std::string("the DNA \"") + dna + "\" does not decode: " + e.what();
    return nullptr;
  }
}

// Holds references to its arguments across the wait, so it must be awaited by a routine whose
// frame owns them, as ReadAll and ReadOne do. Both callers take a null `out` as failure.
template <class T>
platform::Routine KeltoSmartContractManager::ReadToken(Contract contract, const std::string& from,
                                                       const DNA::KeltoDNAFilter& filter, const Decoder<T>& decode,
                                                       platform::eth::uint256 id,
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
  out = Decode<T>(decode, filter, dna.ReturnValue1, error);
  // Entered before the caller gets the record, so GetAssetId can already answer inside onComplete.
  if (out) AddAssetToIdTable(out, id);
}

template <class T>
platform::Routine KeltoSmartContractManager::ReadAll(Contract contract, std::string publicKey,
                                                     DNA::KeltoDNAFilter filter, ListCallback<T> onComplete,
                                                     FailureCallback onFailure, Decoder<T> decode) {
  const std::string what = std::string("Failed to read ") + ContractNoun(contract) + "s";
  const auto from = PlayerAddressOrFail(publicKey, what, onFailure);
  // PlayerAddressOrFail has already logged and called onFailure; calling Fail here would report
  // the same failure twice.
  if (!from) co_return;
  std::string wrongChain;
  co_await CheckChain(wrongChain);
  if (!wrongChain.empty()) co_return Fail(what, wrongChain, onFailure);
  auto list = std::make_shared<Records<T>>();

  Contracts::BalanceOfFunction balanceOf;
  balanceOf.Owner = *from;
  Contracts::BalanceOfOutputDTO balance;
  platform::eth::CallResult result;
  co_await platform::eth::EthCall(NodeUrl(), *from, ContractAddress(contract), balanceOf, balance, result);
  if (!result.ok) co_return Fail(what, result.error, onFailure);
  // Checked before anything is sized by it. The limit is far below the
  // 32-bit owner index.
  const int64_t most = std::clamp<int64_t>(KeltoConsts::ServicesEnv::MaxAssetsPerFetch, 0,
                                           std::numeric_limits<int32_t>::max());
  // `most` lies between 0 and the largest int32_t. With MaxAssetsPerFetch at 500, a balance of 500
  // passes and 501 fails; with a negative setting only a balance of 0 passes. The comparison comes
  // before the cast below, so a huge balance cannot wrap into a small count.
  if (balance.ReturnValue1 > most)
    co_return Fail(what,
                   "balanceOf: the node announced " + platform::eth::ToDecimal(balance.ReturnValue1) +
                       " tokens, more than MaxAssetsPerFetch (" + std::to_string(most) + ")",
                   onFailure);
  const auto count = static_cast<int32_t>(balance.ReturnValue1);

  // A balance of 0 skips both the batch and the loop, and onComplete gets an empty list.
  if (KeltoConsts::ServicesEnv::BatchRequests && count > 0) {
    std::string error;
    bool unsupported = false;
    co_await ReadBatched<T>(contract, *from, filter, decode, count, *list, error, unsupported);
    // After a refusal `list` is still empty, so the loop below can start from owner index 0
    // without entering a token twice.
    if (!unsupported) {
      if (!error.empty()) co_return Fail(what, error, onFailure);
      if (onComplete) onComplete(std::move(list));
      co_return;
    }
  }
  // The id from tokenOfOwnerByIndex is the input of that token's tokenURI call, so the two cannot
  // be swapped. Appending in loop order keeps list position i equal to owner index i.
  for (int32_t i = 0; i < count; ++i) {
    Contracts::TokenOfOwnerByIndexFunction byIndex;
    byIndex.Owner = *from;
    byIndex.Index = i;
    Contracts::TokenOfOwnerByIndexOutputDTO token;
    co_await platform::eth::EthCall(NodeUrl(), *from, ContractAddress(contract), byIndex, token, result);
    if (!result.ok) co_return Fail(what, result.error, onFailure);
    std::shared_ptr<T> record;
    std::string error;
    co_await ReadToken<T>(contract, *from, filter, decode, token.ReturnValue1, record, error);
    if (!record) co_return Fail(what, error, onFailure);
    list->push_back(std::move(record));
  }
  if (onComplete) onComplete(std::move(list));
}

// Works in two phases: the first batch turns owner indexes into token ids, the second turns ids
// into DNA texts. Position i means the same token in `byIndex`, `tokens`, `calls`, `uris` and
// `dnas`, which is what ties each id to its record at the end.
template <class T>
platform::Routine KeltoSmartContractManager::ReadBatched(Contract contract, const std::string& from,
                                                         const DNA::KeltoDNAFilter& filter, const Decoder<T>& decode,
                                                         int32_t count,
                                                         Records<T>& list, std::string& error, bool& unsupported) {
  // A BatchLimit of 0 or less becomes 1. The lower bound is applied before the cast, since a
  // negative number cast to size_t would become a huge limit.
  const auto limit = static_cast<size_t>(std::max(1, KeltoConsts::ServicesEnv::BatchLimit));
  const std::string address = ContractAddress(contract);

  // These vectors are sized once and must not grow later: `calls` holds raw pointers to their
  // elements, and a reallocation would leave those dangling.
  std::vector<Contracts::TokenOfOwnerByIndexFunction> byIndex(static_cast<size_t>(count));
  std::vector<Contracts::TokenOfOwnerByIndexOutputDTO> tokens(byIndex.size());
  std::vector<platform::eth::BatchCall> calls(byIndex.size());
  for (size_t i = 0; i < byIndex.size(); ++i) {
    byIndex[i].Owner = from;
    byIndex[i].Index = i;
    calls[i].function = &byIndex[i];
    calls[i].output = &tokens[i];
  }
  platform::eth::BatchOutcome outcome;
  co_await platform::eth::EthCallBatch(NodeUrl(), from, address, calls, limit, outcome);
  if (outcome.unsupported) {
    platform::Log::Warning("KeltoSmartContractManager- the node at " + NodeUrl() +
                           " does not take batched calls (" + outcome.why + "); reading the " +
                           ContractNoun(contract) + "s one call at a time");
    unsupported = true;
    co_return;
  }
  // The first failure in owner order is the one the one-by-one path meets.
  for (const auto& c : calls)
    if (!c.result.ok) {
      error = c.result.error;
      co_return;
    }

  // `tokens` is still needed to fill in the ids, so the second phase has its own vectors; `calls`
  // is reused, with its pointers moved to them.
  std::vector<Contracts::TokenURIFunction> uris(byIndex.size());
  std::vector<Contracts::TokenURIOutputDTO> dnas(byIndex.size());
  for (size_t i = 0; i < uris.size(); ++i) {
    uris[i].TokenId = tokens[i].ReturnValue1;
    calls[i].function = &uris[i];
    calls[i].output = &dnas[i];
  }
  co_await platform::eth::EthCallBatch(NodeUrl(), from, address, calls, limit, outcome);
  // Each token's call result and DNA are settled before the next token is looked at, so a DNA of
  // token 2 that throws in decoding is reported ahead of a failed call for token 3.
  for (size_t i = 0; i < calls.size(); ++i) {
    // A node that took the first batch and refuses the second is failing.
    if (!calls[i].result.ok) {
      error = calls[i].result.error;
      co_return;
    }
    auto record = Decode<T>(decode, filter, dnas[i].ReturnValue1, error);
    if (!record) co_return;
    AddAssetToIdTable(record, uris[i].TokenId);
    list.push_back(std::move(record));
  }
}

// Shares ReadToken with the loop in ReadAll but makes no ownership call; the player address only
// goes along as `from`. A failure text begins like "Failed to read item 42".
template <class T>
platform::Routine KeltoSmartContractManager::ReadOne(Contract contract, std::string publicKey,
                                                     DNA::KeltoDNAFilter filter, platform::eth::uint256 id,
                                                     RecordCallback<T> onComplete, FailureCallback onFailure,
                                                     Decoder<T> decode) {
  const std::string what =
      std::string("Failed to read ") + ContractNoun(contract) + " " + platform::eth::ToDecimal(id);
  const auto from = PlayerAddressOrFail(publicKey, what, onFailure);
  if (!from) co_return;
  std::string error;
  co_await CheckChain(error);
  if (!error.empty()) co_return Fail(what, error, onFailure);
  std::shared_ptr<T> record;
  co_await ReadToken<T>(contract, *from, filter, decode, id, record, error);
  if (!record) co_return Fail(what, error, onFailure);
  if (onComplete) onComplete(std::move(record));
}

}  // namespace KeltoServices
