#pragma once
// KeltoCore: the one object through which the game uses the Kelto SDK.
//
// The constructor makes the hidden services object "KeltoServices" (kept
// across scene loads) and adds the service components to it, in order:
// legacy records, analytics, authentication, ownership queries, overrides.
// Each operation hands its work to one component and wraps the caller's
// callback; every callback runs on the main thread. Nothing blocks except
// AuthenticateLastUser, which reports before it returns. Needs a current
// platform::Engine for its whole life.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/kelto_enums.h"

namespace KeltoServices {

class KeltoCore {
 public:
  using UserCallback = std::function<void(const KeltoEntities::KeltoUser&)>;
  using FailureCallback = std::function<void(const std::string&)>;

  explicit KeltoCore(std::string gameId, bool enableDebug = true);
  KeltoCore(const KeltoCore&) = delete;
  KeltoCore& operator=(const KeltoCore&) = delete;

  // Raised after a successful login whose caller gave no completion callback.
  platform::Event<const KeltoEntities::KeltoUser&> OnUserProfileLoaded;
  // The logged-in user; empty until a login succeeds. Callers may set it.
  std::optional<KeltoEntities::KeltoUser> CurrentUser;

  // Starts the browser login with this facade's game id. `onFailure` is
  // never called; an abandoned login gives no callback at all.
  void AuthenticateCurrentUser(UserCallback onComplete = {}, FailureCallback onFailure = {});
  // Logs the last user in from the token stored for this game id; success
  // or "Failed to authenticate last user: " + reason before returning.
  void AuthenticateLastUser(UserCallback onComplete = {}, FailureCallback onFailure = {});
  // Does nothing to a pending browser login.
  void CancelAuthentication();

  const std::string& gameId() const { return _gameId; }
  bool debugEnabled() const { return _debugEnabled; }
  // The services object and its components; empty once the engine is gone.
  platform::GameObject* servicesObject() const { return _servicesObject.get(); }
  KeltoAuth* auth() const { return _auth.get(); }

 private:
  // The login completion both login operations share.
  void CompleteLogin(const KeltoEntities::KeltoUser& user, const UserCallback& onComplete);
  // Reports a usage action for `user` to the analytics component; nothing
  // is sent without a user.
  void RecordAction(KeltoEnums::KeltoServicesAction action, const std::optional<KeltoEntities::KeltoUser>& user);

  // Callbacks held by components check it: the facade may die first.
  std::shared_ptr<int> _life = std::make_shared<int>(0);
  platform::Handle<KeltoAuth> _auth;
  platform::Handle<platform::GameObject> _servicesObject;
  std::string _gameId;
  bool _debugEnabled;
};

}  // namespace KeltoServices
