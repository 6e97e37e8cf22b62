#pragma once
// What a public service handle holds: a weak reference to its component.

#include <string>

#include "kelto/analytics.h"
#include "kelto/auth.h"
#include "kelto/debug.h"
#include "kelto/error.h"
#include "kelto/legacy_service.h"
#include "kelto/smart_contract.h"
#include "platform/engine/handle.h"

namespace KeltoServices {

class KeltoAuth;
class KeltoAnalytics;
class KeltoDebug;
class KeltoLegacyService;
class KeltoSmartContractManager;

// What a handle's callbacks hear once the engine that held the component has
// ended; the facade says the same.
inline constexpr const char* kServicesGone = "the services object is gone";

// The component of a handle whose call cannot report through a callback;
// throws NotFound, naming the component, once it is gone.
template <class T>
T& Live(const platform::Handle<T>& component, const char* name) {
  if (T* c = component.get()) return *c;
  throw kelto::Error(kelto::ErrorKind::NotFound, name, kServicesGone);
}

struct KeltoAuthHandle::State {
  platform::Handle<KeltoAuth> component;
};
struct KeltoSmartContractManagerHandle::State {
  platform::Handle<KeltoSmartContractManager> component;
};
struct KeltoLegacyServiceHandle::State {
  platform::Handle<KeltoLegacyService> component;
};
struct KeltoAnalyticsHandle::State {
  platform::Handle<KeltoAnalytics> component;
};
struct KeltoDebugHandle::State {
  platform::Handle<KeltoDebug> component;
};

}  // namespace KeltoServices
