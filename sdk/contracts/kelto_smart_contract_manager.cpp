/*
 * Chooses the contract to call, reports failures, and keeps the table that ties decoded records to
 * token ids. The routines ask for the player address first and end when there is none. Records
 * enter the table as they are decoded, and GetAssetId finds them later by object, not by content.
 */
#include "sdk/contracts/kelto_smart_contract_manager.h"

#include "platform/log/log.h"
#include "sdk/auth/player_address.h"
#include "sdk/services_env.h"

namespace KeltoServices {

using KeltoConsts::ServicesEnv;

std::string KeltoSmartContractManager::NodeUrl() { return ServicesEnv::SmartContractUrl; }

std::string KeltoSmartContractManager::ContractAddress(Contract contract) {
  // Anything but Avatars means items. ContractNoun makes the same choice, so a new Contract value
  // needs a branch in both.
  return contract == Contract::Avatars ? ServicesEnv::SmartContractAvatars : ServicesEnv::SmartContractItems;
}

const char* KeltoSmartContractManager::ContractNoun(Contract contract) {
  return contract == Contract::Avatars ? "avatar" : "item";
}

std::optional<std::string> KeltoSmartContractManager::PlayerAddressOrFail(const std::string& publicKey,
                                                                          const std::string& what,
                                                                          const FailureCallback& onFailure) {
  try {
    return KeltoUtils::PlayerAddress(publicKey);
  } catch (const std::exception& e) {
    Fail(what, std::string("no player address for the public key: ") + e.what(), onFailure);
    return std::nullopt;
  }
}

void KeltoSmartContractManager::Fail(const std::string& what, const std::string& reason,
                                     const FailureCallback& onFailure) {
  const std::string message = what + ": " + reason;
  platform::Log::Error("KeltoSmartContractManager- " + message);
  if (onFailure) onFailure(message);
}

void KeltoSmartContractManager::AddAssetToIdTable(const std::shared_ptr<const void>& asset,
                                                  platform::eth::uint256 id) {
  if (!asset) return;
  // Adding the same object again replaces its id. The weak_ptr key does not keep the record alive,
  // but it holds the control block, so a later object cannot be mistaken for an expired one.
  assetIdTable_[asset] = id;
}

std::optional<platform::eth::uint256> KeltoSmartContractManager::GetAssetId(
    const std::shared_ptr<const void>& asset) const {
  if (!asset) return std::nullopt;
  const auto it = assetIdTable_.find(asset);
  if (it == assetIdTable_.end()) return std::nullopt;
  return it->second;
}

}  // namespace KeltoServices
