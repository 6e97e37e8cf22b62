// The legacy, analytics and debug handles: each forwards to its component.

#include "sdk/service_handles.h"

#include "sdk/services/asset_override.h"
#include "sdk/services/kelto_analytics.h"
#include "sdk/services/kelto_debug.h"
#include "sdk/services/kelto_legacy_service.h"

namespace KeltoServices {

KeltoLegacyServiceHandle::KeltoLegacyServiceHandle(std::shared_ptr<State> state)
    : state_(state ? std::move(state) : std::make_shared<State>()) {}

bool KeltoLegacyServiceHandle::alive() const { return state_ && state_->component; }

void KeltoLegacyServiceHandle::GetAssetLegacy(std::string assetId, KeltoEnums::KeltoAssetType assetType,
                                              std::string gameAddress, std::string publicKey,
                                              RecordsCallback onSuccess, FailureCallback onFailure) {
  KeltoLegacyService* legacy = state_->component.get();
  if (!legacy) {
    if (onFailure) onFailure(kServicesGone);
    return;
  }
  legacy->GetAssetLegacy(std::move(assetId), std::string(KeltoEnums::ToString(assetType)), std::move(gameAddress),
                         std::move(publicKey), std::move(onSuccess), std::move(onFailure));
}

void KeltoLegacyServiceHandle::AddAssetLegacy(KeltoEntities::KeltoLegacyRecord legacy,
                                              KeltoEnums::KeltoAssetType assetType, std::string publicKey,
                                              SuccessCallback onSuccess, FailureCallback onFailure) {
  KeltoLegacyService* service = state_->component.get();
  if (!service) {
    if (onFailure) onFailure(kServicesGone);
    return;
  }
  service->AddAssetLegacy(std::move(legacy), std::string(KeltoEnums::ToString(assetType)), std::move(publicKey),
                          std::move(onSuccess), std::move(onFailure));
}

int32_t KeltoLegacyServiceHandle::requestLimit() const {
  return Live(state_->component, "KeltoLegacyService").requestLimit;
}

void KeltoLegacyServiceHandle::setRequestLimit(int32_t limit) {
  KeltoLegacyService& legacy = Live(state_->component, "KeltoLegacyService");
  // A page of no records could never bring the read to its end.
  if (limit < 1)
    throw kelto::Error(kelto::ErrorKind::OutOfRange, "KeltoLegacyService",
                       "a page size must be at least 1, not " + std::to_string(limit));
  legacy.requestLimit = limit;
}

std::size_t KeltoLegacyServiceHandle::readsRunning() const {
  return Live(state_->component, "KeltoLegacyService").readsRunning();
}
std::size_t KeltoLegacyServiceHandle::readsWaiting() const {
  return Live(state_->component, "KeltoLegacyService").readsWaiting();
}

KeltoAnalyticsHandle::KeltoAnalyticsHandle(std::shared_ptr<State> state)
    : state_(state ? std::move(state) : std::make_shared<State>()) {}

bool KeltoAnalyticsHandle::alive() const { return state_ && state_->component; }

void KeltoAnalyticsHandle::RecordAction(KeltoEnums::KeltoServicesAction action, std::string gameId,
                                        const KeltoEntities::KeltoUser& user, std::string userEmail) {
  Live(state_->component, "KeltoAnalytics").RecordAction(action, std::move(gameId), user, std::move(userEmail));
}

std::string KeltoAnalyticsHandle::GenerateTrackJson(KeltoEnums::KeltoServicesAction action, std::string_view gameId,
                                                    std::string_view userId, std::string_view userEmail,
                                                    int64_t unixSeconds) const {
  return Live(state_->component, "KeltoAnalytics").GenerateTrackJson(action, gameId, userId, userEmail, unixSeconds);
}

std::string KeltoAnalyticsHandle::sourceVersion() const {
  return Live(state_->component, "KeltoAnalytics").sourceVersion;
}
void KeltoAnalyticsHandle::setSourceVersion(std::string version) {
  Live(state_->component, "KeltoAnalytics").sourceVersion = std::move(version);
}

KeltoDebugHandle::KeltoDebugHandle(std::shared_ptr<State> state)
    : state_(state ? std::move(state) : std::make_shared<State>()) {}

bool KeltoDebugHandle::alive() const { return state_ && state_->component; }

std::string KeltoDebugHandle::OverrideFilePath() { return KeltoDebug::OverrideFilePath(); }

void KeltoDebugHandle::LoadOverrideFile() { Live(state_->component, "KeltoDebug").LoadOverrideFile(); }

void KeltoDebugHandle::SetOverride(std::string_view json) {
  KeltoDebug& debug = Live(state_->component, "KeltoDebug");
  debug.assetOverride = ParseAssetOverride(json);
}

void KeltoDebugHandle::ClearOverride() { Live(state_->component, "KeltoDebug").assetOverride.reset(); }

bool KeltoDebugHandle::hasOverride() const { return Live(state_->component, "KeltoDebug").assetOverride.has_value(); }

}  // namespace KeltoServices
