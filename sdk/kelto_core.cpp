#include "sdk/kelto_core.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/web/web_request.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/token_store.h"
#include "sdk/service_handles.h"
#include "sdk/services/kelto_analytics.h"
#include "sdk/services/kelto_legacy_service.h"
#include "sdk/services_env.h"

namespace KeltoServices {

// Out of line: the engine's type is complete here.
KeltoCore::Impl::~Impl() = default;

KeltoCore::KeltoCore(std::string gameId, bool enableDebug)
    : _impl(std::make_unique<Impl>()), _gameId(std::move(gameId)), _debugEnabled(enableDebug) {
  platform::WebRequest::SetDefaultTimeout(KeltoConsts::ServicesEnv::RequestTimeoutSeconds);
  platform::WebRequest::SetDefaultMaxResponseBytes(KeltoConsts::ServicesEnv::MaxResponseBytes);
  if (!platform::Engine::TryCurrent()) _impl->ownEngine = std::make_unique<platform::Engine>();
  _impl->lastPoll = std::chrono::steady_clock::now();
  platform::Engine& engine = _impl->ownEngine ? *_impl->ownEngine : platform::Engine::Current();
  platform::GameObject& services = engine.CreateObject("KeltoServices");
  // Order matters: each component does its creation-time work as it is added.
  _impl->legacyService = &services.AddComponent<KeltoLegacyService>();
  // The legacy service is told who is asking by the last login's token.
  _impl->legacyService->idToken = [gameId = _gameId] { return TokenStore::Load(gameId); };
  _impl->analytics = &services.AddComponent<KeltoAnalytics>();
  _impl->auth = &services.AddComponent<KeltoAuth>();
  _impl->smartContract = &services.AddComponent<KeltoSmartContractManager>();
  _impl->debug = &services.AddComponent<KeltoDebug>();
  engine.DontDestroyOnLoad(services);
  _impl->servicesObject = &services;
}

KeltoCore::~KeltoCore() {
  if (KeltoAuth* auth = _impl->auth.get()) auth->CancelLogin();
}

bool KeltoCore::Poll() {
  if (!_impl->ownEngine) return false;
  const auto now = std::chrono::steady_clock::now();
  _impl->ownEngine->Step(std::chrono::duration<float>(now - _impl->lastPoll).count());
  _impl->lastPoll = now;
  return _impl->ownEngine->runningRoutineCount() > 0;
}

void KeltoCore::CompleteLogin(const KeltoEntities::KeltoUser& user, const UserCallback& onComplete) {
  // Stored first, so that the callback or the event's handlers already find the new user in
  // CurrentUser.
  CurrentUser = user;
  RecordAction(KeltoEnums::KeltoServicesAction::user_login, CurrentUser);
  if (onComplete)
    onComplete(user);
  else
    OnUserProfileLoaded.Raise(user);
}

void KeltoCore::RecordAction(KeltoEnums::KeltoServicesAction action,
                             const std::optional<KeltoEntities::KeltoUser>& user) {
  if (!user) return;
  if (KeltoAnalytics* analytics = _impl->analytics.get()) analytics->RecordAction(action, _gameId, *user, user->Email);
}

void KeltoCore::AuthenticateCurrentUser(UserCallback onComplete, FailureCallback onFailure) {
  KeltoAuth* auth = _impl->auth.get();
  if (!auth) {
    platform::Log::Error("KeltoCore- the services object is gone; no login started");
    if (onFailure) onFailure("the services object is gone");
    return;
  }
  std::weak_ptr<int> life = _life;
  auth->LoginUser(
      [this, life, onComplete](const KeltoEntities::KeltoUser& user) {
        if (!life.expired()) CompleteLogin(user, onComplete);
      },
      _gameId,
      [life, onFailure](const std::string& why) {
        if (!life.expired() && onFailure) onFailure(why);
      });
}

void KeltoCore::AuthenticateLastUser(UserCallback onComplete, FailureCallback onFailure) {
  KeltoAuth* auth = _impl->auth.get();
  if (!auth) {
    if (onFailure) onFailure("Failed to authenticate last user: the services object is gone");
    return;
  }
  std::weak_ptr<int> life = _life;
  auth->LoginUserFromToken(
      _gameId,
      [this, life, onComplete](const KeltoEntities::KeltoUser& user) {
        if (!life.expired()) CompleteLogin(user, onComplete);
      },
      [life, onFailure](const std::string& reason) {
        if (!life.expired() && onFailure) onFailure("Failed to authenticate last user: " + reason);
      });
}

KeltoAuth* KeltoCore::auth() const { return _impl->auth.get(); }
KeltoLegacyService* KeltoCore::legacyService() const { return _impl->legacyService.get(); }
KeltoAnalytics* KeltoCore::analytics() const { return _impl->analytics.get(); }
KeltoSmartContractManager* KeltoCore::smartContract() const { return _impl->smartContract.get(); }
KeltoDebug* KeltoCore::debug() const { return _impl->debug.get(); }

KeltoAuthHandle KeltoCore::authHandle() const {
  return KeltoAuthHandle(std::make_shared<KeltoAuthHandle::State>(KeltoAuthHandle::State{_impl->auth}));
}
KeltoSmartContractManagerHandle KeltoCore::smartContractHandle() const {
  return KeltoSmartContractManagerHandle(std::make_shared<KeltoSmartContractManagerHandle::State>(
      KeltoSmartContractManagerHandle::State{_impl->smartContract}));
}
KeltoLegacyServiceHandle KeltoCore::legacyServiceHandle() const {
  return KeltoLegacyServiceHandle(
      std::make_shared<KeltoLegacyServiceHandle::State>(KeltoLegacyServiceHandle::State{_impl->legacyService}));
}
KeltoAnalyticsHandle KeltoCore::analyticsHandle() const {
  return KeltoAnalyticsHandle(
      std::make_shared<KeltoAnalyticsHandle::State>(KeltoAnalyticsHandle::State{_impl->analytics}));
}
KeltoDebugHandle KeltoCore::debugHandle() const {
  return KeltoDebugHandle(std::make_shared<KeltoDebugHandle::State>(KeltoDebugHandle::State{_impl->debug}));
}

void KeltoCore::FetchRecords(bool avatars, const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                             MakeFn make, RecordsCallback onComplete, FailureCallback onFailure) {
  KeltoSmartContractManager* contract = _impl->smartContract.get();
  if (!contract) {
    platform::Log::Error("KeltoCore- the services object is gone; no fetch started");
    if (onFailure) onFailure("the services object is gone");
    return;
  }
  std::weak_ptr<int> life = _life;
  KeltoSmartContractManager::Decoder<Record> decode = make;
  auto done = [this, life, avatars, user, filter, decode, onComplete](std::shared_ptr<RecordList<Record>> list) {
    if (life.expired()) return;
    KeltoDebug* debug = _impl->debug.get();
    KeltoSmartContractManager* contract = _impl->smartContract.get();
    if (!_debugEnabled || !debug || !contract) {
      if (onComplete) onComplete(*list);
      return;
    }
    auto finish = [life, list, onComplete] {
      if (!life.expired() && onComplete) onComplete(*list);
    };
    if (avatars)
      debug->OverrideAvatars<Record>(list, user, filter, *contract, finish, decode);
    else
      debug->OverrideItems<Record>(list, user, filter, *contract, finish, decode);
  };
  if (avatars)
    contract->GetAvatars<Record>(user, filter, done, onFailure, decode);
  else
    contract->GetItems<Record>(user, filter, done, onFailure, decode);
  RecordAction(avatars ? KeltoEnums::KeltoServicesAction::avatars_requested
                       : KeltoEnums::KeltoServicesAction::items_requested,
               CurrentUser);
}

void KeltoCore::CancelAuthentication() {
  if (KeltoAuth* auth = _impl->auth.get()) auth->CancelLogin();
}

}  // namespace KeltoServices
