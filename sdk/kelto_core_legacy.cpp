// The facade's legacy record and asset id operations.

#include "platform/engine/game_object.h"
#include "platform/ethereum/uint256.h"
#include "platform/log/log.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/kelto_core.h"
#include "sdk/services/kelto_analytics.h"
#include "sdk/services/kelto_legacy_service.h"

namespace KeltoServices {
namespace {

// False (logged, and reported to onFailure) when the asset has no id, no user
// is logged in, or the service is gone.
bool CanReachLegacy(const std::string& assetId, bool hasUser, const KeltoLegacyService* legacy,
                    const std::string& what, const KeltoCore::FailureCallback& onFailure) {
  // Ids are printed from an unsigned number, so "-1" cannot be a real one. GetAssetId also answers
  // "-1" when the contract component is gone, so that case is reported here as a missing id.
  if (assetId == "-1") {
    platform::Log::Error("Asset ID was not found!");
    if (onFailure) onFailure("Asset ID was not found!");
    return false;
  }
  if (!hasUser || !legacy) {
    // When both the user and the service are missing, the missing user is the reason given.
    const std::string why = !hasUser ? "no user is logged in" : "the services object is gone";
    platform::Log::Error("KeltoCore- " + what + ": " + why);
    if (onFailure) onFailure(why);
    return false;
  }
  return true;
}

}  // namespace

std::string KeltoCore::GetAssetId(const std::shared_ptr<const void>& asset) const {
  const KeltoSmartContractManager* contract = _impl->smartContract.get();
  const auto id = contract ? contract->GetAssetId(asset) : std::nullopt;
  return id ? platform::eth::ToDecimal(*id) : "-1";
}

void KeltoCore::GetLegacyRecords(const std::shared_ptr<const void>& asset, KeltoEnums::KeltoAssetType assetType,
                                 LegacyListCallback onSuccess, std::string gameId, FailureCallback onFailure) {
  const std::string assetId = GetAssetId(asset);
  KeltoLegacyService* legacy = _impl->legacyService.get();
  if (!CanReachLegacy(assetId, CurrentUser.has_value(), legacy, "Legacy records not read", onFailure)) return;
  if (gameId.empty()) gameId = _gameId;
  std::weak_ptr<int> life = _life;
  legacy->GetAssetLegacy(
      assetId, std::string(KeltoEnums::ToString(assetType)), gameId, CurrentUser->PublicKey,
      [this, life, onSuccess](std::vector<KeltoEntities::KeltoLegacyRecord> records) {
        if (life.expired()) return;
        if (onSuccess) onSuccess(std::move(records));
        RecordAction(KeltoEnums::KeltoServicesAction::legacy_requested, CurrentUser);
      },
      onFailure);
}

void KeltoCore::AddLegacyRecord(const std::shared_ptr<const void>& asset, KeltoEnums::KeltoAssetType assetType,
                                std::string data, LegacyCallback onSuccess, FailureCallback onFailure) {
  const std::string assetId = GetAssetId(asset);
  KeltoLegacyService* legacy = _impl->legacyService.get();
  if (!CanReachLegacy(assetId, CurrentUser.has_value(), legacy, "Legacy record not added", onFailure)) return;
  KeltoEntities::KeltoLegacyRecord record(KeltoEnums::LegacyRecordTypeEnum::Achievement, assetId, _gameId,
                                          std::move(data), "");
  std::weak_ptr<int> life = _life;
  legacy->AddAssetLegacy(
      record, std::string(KeltoEnums::ToString(assetType)), CurrentUser->PublicKey,
      [this, life, record, onSuccess] {
        if (life.expired()) return;
        platform::Log::Info("Legacy record created");
        if (onSuccess) onSuccess(record);
        RecordAction(KeltoEnums::KeltoServicesAction::legacy_requested, CurrentUser);
      },
      onFailure);
}

}  // namespace KeltoServices
