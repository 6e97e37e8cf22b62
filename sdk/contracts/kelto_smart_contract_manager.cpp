/*
 * Supplies the parts of the token reads that do not depend on the record type: choosing node and
 * contract, turning a public key into a player address, reporting failures and checking the chain.
 * It also keeps the table that leads from a decoded record back to its token id. The read routines
 * resolve the address and check the chain before their first contract call. The chain answers and
 * the id table live on the component, so its reads share them.
 */
#include "sdk/contracts/kelto_smart_contract_manager.h"

#include "platform/ethereum/chain_id.h"
#include "platform/log/log.h"
#include "sdk/auth/player_address.h"
#include "sdk/services_env.h"

namespace KeltoServices {

using KeltoConsts::ServicesEnv;

std::string KeltoSmartContractManager::NodeUrl() { return ServicesEnv::SmartContractUrl; }

std::string KeltoSmartContractManager::ContractAddress(Contract contract) {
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

platform::Routine KeltoSmartContractManager::CheckChain(std::string& error) {
  const int64_t want = ServicesEnv::ChainId;
  // A ChainId of zero or below switches the check off, and no request is sent.
  if (want <= 0) co_return;
  const std::string url = NodeUrl();
  // std::map keeps its elements in place, so this reference stays valid across the waits below
  // while other reads add nodes.
  NodeChain& node = nodeChains_[url];
  if (node.asking) co_await platform::WaitUntil([&node] { return !node.asking; });
  // Still empty after a wait if the asking read failed; this read then asks again, since only a
  // successful answer is stored.
  if (!node.id) {
    node.asking = true;
    platform::eth::uint256 id;
    platform::eth::CallResult result;
    // Cleared even when the routine is stopped while it waits.
    struct Asking {
      bool& flag;
      ~Asking() { flag = false; }
    } asking{node.asking};
    co_await platform::eth::EthChainId(url, id, result);
    if (!result.ok) {
      error = "cannot check the node's chain: " + result.error;
      co_return;
    }
    node.id = id;
  }
  if (*node.id != static_cast<uint64_t>(want))
    error = "the node at " + url + " is on chain " + platform::eth::ToDecimal(*node.id) + ", not on chain " +
            std::to_string(want) + " (ChainId)";
}

void KeltoSmartContractManager::AddAssetToIdTable(const std::shared_ptr<const void>& asset,
                                                  platform::eth::uint256 id) {
  if (!asset) return;
  // owner_less compares control blocks, so a pointer to a base of the record finds the same entry;
  // entering a record again replaces its id.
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
