#pragma once
// A component of which one instance is wanted. The instance is not
// registered by the component: it is looked up among the loaded scenes'
// objects (inactive ones included) on first use, and again whenever the one
// found has been destroyed or none was found. After every scene load, extra
// copies are destroyed (see CheckCopyCats).
//
//   class KeltoManager : public tarnfell::core::MonoSingleton<KeltoManager> { ... };
//   if (auto* m = KeltoManager::Instance()) ...

#include <optional>

#include "game/flow/lazy_instance.h"
#include "platform/engine/engine.h"

namespace tarnfell::core {

template <class T>
class MonoSingleton : public platform::Component {
 public:
  // The instance, or nullptr when no T is loaded. Valid for this frame; keep a
  // platform::Handle to hold it longer.
  static T* Instance() {
    if (!lazyInstance || !lazyInstance->Value().get()) lazyInstance.emplace(&valueFactory);
    return lazyInstance->Value().get();
  }

 protected:
  // Runs on every scene-loaded notification once a lookup has found this
  // object. Walks the T objects from the last down to the second and destroys
  // each that is not Instance(); the first one found is never examined. Both
  // arguments are ignored.
  virtual void CheckCopyCats(platform::Scene /*sc*/, platform::LoadSceneMode /*mode*/) {
    auto* engine = platform::Engine::TryCurrent();
    if (!engine) return;
    const std::vector<T*> found = engine->template FindObjectsOfType<T>(true);
    if (found.size() < 2) return;
    for (size_t i = found.size() - 1; i >= 1; --i)
      if (found[i] != Instance()) engine->Destroy(found[i]->gameObject());
  }

 private:
  static platform::Handle<T> valueFactory() {
    auto* engine = platform::Engine::TryCurrent();
    if (!engine) return {};
    const std::vector<T*> found = engine->template FindObjectsOfType<T>(true);
    if (found.empty()) return {};
    T* first = found.front();
    // Each successful lookup adds one subscription. The handler holds a
    // handle, so a destroyed object's subscription is a no-op, not a dangling
    // call.
    platform::Handle<T> h(first);
    engine->sceneLoaded.Add(first, [h](platform::Scene sc, platform::LoadSceneMode mode) {
      if (T* t = h.get()) static_cast<MonoSingleton<T>*>(t)->CheckCopyCats(sc, mode);
    });
    return h;
  }

  // Over the last lookup; replaced when that found nothing or a destroyed one.
  static inline std::optional<LazyInstance<platform::Handle<T>>> lazyInstance;
};

}  // namespace tarnfell::core
