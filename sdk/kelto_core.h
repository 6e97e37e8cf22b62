#pragma once
// The facade as the SDK's modules, its tools and the game see it: the public
// class with its components' headers, and the parts of it that only they
// reach.

#include <chrono>
#include <memory>

#include "kelto/core.h"
#include "platform/engine/handle.h"
#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/services/kelto_debug.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace KeltoServices {

// What the facade holds of the engine.
struct KeltoCore::Impl {
  // Made when no engine was current; outlives the components it holds.
  std::unique_ptr<platform::Engine> ownEngine;
  std::chrono::steady_clock::time_point lastPoll;
  platform::Handle<KeltoLegacyService> legacyService;
  platform::Handle<KeltoAuth> auth;
  platform::Handle<KeltoSmartContractManager> smartContract;
  platform::Handle<KeltoAnalytics> analytics;
  platform::Handle<KeltoDebug> debug;
  platform::Handle<platform::GameObject> servicesObject;
  ~Impl();
};

struct KeltoCoreAccess {
  // The services object that holds the components; null once the engine is
  // gone.
  static platform::GameObject* ServicesObject(const KeltoCore& core) { return core._impl->servicesObject.get(); }
};

}  // namespace KeltoServices
