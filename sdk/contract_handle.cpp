/*
 * Gives access to the contract manager with token ids as decimal text, parsed on the way in and
 * printed on the way out. Fetches go to the manager's templates for Record, with the caller's make
 * function as the decoder. The manager is looked up in the shared state at each call; fetches
 * report its absence through the failure callback, and the id table methods reach it through Live.
 */
#include <stdexcept>

#include "platform/ethereum/uint256.h"
#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/service_handles.h"

namespace KeltoServices {
namespace {

// Turns a parse failure into a kelto::Error of kind Malformed that quotes the text, so callers
// have one error type to handle for a bad id.
platform::eth::uint256 TokenId(std::string_view text) {
  try {
    return platform::eth::ParseDecimal(text);
  } catch (const std::exception& e) {
    throw kelto::Error(kelto::ErrorKind::Malformed, "token id",
                       "\"" + std::string(text) + "\" is not a token id: " + e.what());
  }
}

}  // namespace

KeltoSmartContractManagerHandle::KeltoSmartContractManagerHandle(std::shared_ptr<State> state)
    : state_(state ? std::move(state) : std::make_shared<State>()) {}

bool KeltoSmartContractManagerHandle::alive() const { return state_ && state_->component; }

void KeltoSmartContractManagerHandle::FetchAll(bool avatars, const KeltoEntities::KeltoUser& user,
                                               const DNA::KeltoDNAFilter& filter, MakeFn make,
                                               RecordsCallback onComplete, FailureCallback onFailure) {
  KeltoSmartContractManager* contract = state_->component.get();
  if (!contract) {
    if (onFailure) onFailure(kServicesGone);
    return;
  }
  // The manager delivers a shared list and the caller's callback takes the list itself; the
  // parameter keeps the records alive during the call. An empty onComplete is allowed, and the
  // result is then dropped.
  auto done = [onComplete = std::move(onComplete)](std::shared_ptr<RecordList<Record>> list) {
    if (onComplete) onComplete(*list);
  };
  KeltoSmartContractManager::Decoder<Record> decode = make;
  if (avatars)
    contract->GetAvatars<Record>(user, filter, std::move(done), std::move(onFailure), std::move(decode));
  else
    contract->GetItems<Record>(user, filter, std::move(done), std::move(onFailure), std::move(decode));
}

void KeltoSmartContractManagerHandle::FetchOne(bool avatars, const KeltoEntities::KeltoUser& user,
                                               const DNA::KeltoDNAFilter& filter, std::string_view assetId,
                                               MakeFn make, OneCallback onComplete, FailureCallback onFailure) {
  // Parsed before the service is looked up, so a malformed id throws out of this call, even when
  // the service is gone, and does not go to onFailure.
  const platform::eth::uint256 id = TokenId(assetId);
  KeltoSmartContractManager* contract = state_->component.get();
  if (!contract) {
    if (onFailure) onFailure(kServicesGone);
    return;
  }
  // onComplete goes to the manager as it is, unlike in FetchAll, since there is no list to unwrap.
  KeltoSmartContractManager::Decoder<Record> decode = make;
  if (avatars)
    contract->GetAvatar<Record>(user, filter, id, std::move(onComplete), std::move(onFailure), std::move(decode));
  else
    contract->GetItem<Record>(user, filter, id, std::move(onComplete), std::move(onFailure), std::move(decode));
}

std::string KeltoSmartContractManagerHandle::GetAssetId(const std::shared_ptr<const void>& asset) const {
  const auto id = Live(state_->component, "KeltoSmartContractManager").GetAssetId(asset);
  // An unsigned id cannot print as "-1", so that text can stand for an asset without an id.
  return id ? platform::eth::ToDecimal(*id) : "-1";
}

void KeltoSmartContractManagerHandle::AddAssetToIdTable(const std::shared_ptr<const void>& asset,
                                                        std::string_view assetId) {
  // Parsed first, so that malformed text throws before the table is touched.
  const platform::eth::uint256 id = TokenId(assetId);
  Live(state_->component, "KeltoSmartContractManager").AddAssetToIdTable(asset, id);
}

std::size_t KeltoSmartContractManagerHandle::assetIdTableSize() const {
  return Live(state_->component, "KeltoSmartContractManager").assetIdTableSize();
}

}  // namespace KeltoServices
