#include "sdk/kelto_core.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/web/web_request.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/token_store.h"
#include "sdk/services/kelto_analytics.h"
#include "sdk/services/kelto_legacy_service.h"
#include "sdk/services_env.h"

namespace KeltoServices {

KeltoCore::KeltoCore(std::string gameId, bool enableDebug)
    : _gameId(std::move(gameId)), _debugEnabled(enableDebug) {
  platform::WebRequest::SetDefaultTimeout(KeltoConsts::ServicesEnv::RequestTimeoutSeconds);
  platform::WebRequest::SetDefaultMaxResponseBytes(KeltoConsts::ServicesEnv::MaxResponseBytes);
  if (!platform::Engine::TryCurrent()) _ownEngine = std::make_unique<platform::Engine>();
  _lastPoll = std::chrono::steady_clock::now();
  platform::Engine& engine = _ownEngine ? *_ownEngine : platform::Engine::Current();
  platform::GameObject& services = engine.CreateObject("KeltoServices");
  // Order matters: each component does its creation-time work as it is added.
  _legacyService = &services.AddComponent<KeltoLegacyService>();
  // The legacy service is told who is asking by the last login's token.
  _legacyService->idToken = [gameId = _gameId] { return TokenStore::Load(gameId); };
  _analytics = &services.AddComponent<KeltoAnalytics>();
  _auth = &services.AddComponent<KeltoAuth>();
  _smartContract = &services.AddComponent<KeltoSmartContractManager>();
  _debug = &services.AddComponent<KeltoDebug>();
  engine.DontDestroyOnLoad(services);
  _servicesObject = &services;
}

KeltoCore::~KeltoCore() {
  if (KeltoAuth* auth = _auth.get()) auth->CancelLogin();
}

bool KeltoCore::Poll() {
  if (!_ownEngine) return false;
  const auto now = std::chrono::steady_clock::now();
  _ownEngine->Step(std::chrono::duration<float>(now - _lastPoll).count());
  _lastPoll = now;
  return _ownEngine->runningRoutineCount() > 0;
}

void KeltoCore::CompleteLogin(const KeltoEntities::KeltoUser& user, const UserCallback& onComplete) {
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
  if (KeltoAnalytics* analytics = _analytics.get()) analytics->RecordAction(action, _gameId, *user, user->Email);
}

void KeltoCore::AuthenticateCurrentUser(UserCallback onComplete, FailureCallback onFailure) {
  KeltoAuth* auth = _auth.get();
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
  KeltoAuth* auth = _auth.get();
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

void KeltoCore::CancelAuthentication() {
  if (KeltoAuth* auth = _auth.get()) auth->CancelLogin();
}

}  // namespace KeltoServices
