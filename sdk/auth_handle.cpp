/*
 * Forwards calls to the KeltoAuth held in a shared state, looking it up afresh each time because
 * the service can go while a handle remains. The login and token calls report a missing service
 * through the caller's callback, cancelling then does nothing, and the link handler and the
 * accessors reach the service through Live.
 */
#include "sdk/auth/kelto_auth.h"
#include "sdk/service_handles.h"

namespace KeltoServices {

// A null state is replaced by an empty one, so the methods below can follow state_ and simply find
// no component.
KeltoAuthHandle::KeltoAuthHandle(std::shared_ptr<State> state)
    : state_(state ? std::move(state) : std::make_shared<State>()) {}

bool KeltoAuthHandle::alive() const { return state_ && state_->component; }

void KeltoAuthHandle::LoginUser(UserCallback onSucces, std::string gameId, FailureCallback onFailure) {
  KeltoAuth* auth = state_->component.get();
  if (!auth) {
    // This runs before LoginUser returns, so the caller must be ready for its callback during the
    // call itself.
    if (onFailure) onFailure(kServicesGone);
    return;
  }
  auth->LoginUser(std::move(onSucces), std::move(gameId), std::move(onFailure));
}

void KeltoAuthHandle::LoginUserFromToken(std::string_view gameId, UserCallback onComplete,
                                         FailureCallback onFailure) {
  KeltoAuth* auth = state_->component.get();
  if (!auth) {
    if (onFailure) onFailure(kServicesGone);
    return;
  }
  auth->LoginUserFromToken(gameId, std::move(onComplete), std::move(onFailure));
}

void KeltoAuthHandle::CancelLogin() {
  // Nothing is pending on a service that is gone.
  if (KeltoAuth* auth = state_->component.get()) auth->CancelLogin();
}

void KeltoAuthHandle::CheckToken(std::string token, CheckCallback done) {
  KeltoAuth* auth = state_->component.get();
  if (!auth) {
    // One callback serves both outcomes, so a missing service shows as no value together with the
    // reason.
    if (done) done(std::nullopt, kServicesGone);
    return;
  }
  auth->CheckToken(std::move(token), std::move(done));
}

void KeltoAuthHandle::OnDeepLinkActivated(const std::string& url) {
  Live(state_->component, "KeltoAuth").OnDeepLinkActivated(url);
}

bool KeltoAuthHandle::loginPending() const { return Live(state_->component, "KeltoAuth").loginPending(); }
bool KeltoAuthHandle::listening() const { return Live(state_->component, "KeltoAuth").listening(); }
std::string KeltoAuthHandle::pendingReturnAddress() const {
  return Live(state_->component, "KeltoAuth").pendingReturnAddress();
}
std::optional<std::string> KeltoAuthHandle::currentGameId() const {
  return Live(state_->component, "KeltoAuth").currentGameIdValue();
}
bool KeltoAuthHandle::useLoopbackListener() const {
  return Live(state_->component, "KeltoAuth").useLoopbackListener;
}
void KeltoAuthHandle::setUseLoopbackListener(bool loopback) {
  Live(state_->component, "KeltoAuth").useLoopbackListener = loopback;
}

}  // namespace KeltoServices
