/*
 * Keeps a list of copies per key and lends one by scanning for the first inactive copy, so a
 * copy's own active flag is the sole record of whether it is free.
 */
#include "game/flow/pool_hub.h"

#include "platform/engine/engine.h"

namespace tarnfell::core {

platform::Handle<platform::GameObject> PoolHub::MakeCopy(const platform::Prefab& templateObject) {
  platform::GameObject& copy = platform::Instantiate(templateObject);
  copy.SetActive(false);
  return copy;
}

// Nothing is marked on return: until the caller activates the copy, another request for the same
// key gets the same one.
platform::Handle<platform::GameObject> PoolHub::GetFromPoolKeyed(const platform::Prefab& templateObject,
                                                             const PoolKey& keyValue, int poolSize,
                                                             bool useAutoIncrement) {
  auto it = hub_.find(keyValue);
  if (it == hub_.end()) {
    std::vector<platform::Handle<platform::GameObject>> copies;
    // A poolSize of -1 still stores an empty list, so the key counts as known and growth is left
    // to useAutoIncrement.
    for (int i = 0; i <= poolSize; ++i) copies.push_back(MakeCopy(templateObject));
    it = hub_.emplace(keyValue, std::move(copies)).first;
  }
  // A copy destroyed from outside (its scene unloaded) stays listed but is
  // never handed out.
  for (const auto& copy : it->second)
    if (copy && !copy->activeSelf()) return copy;
  if (!useAutoIncrement) return {};
  it->second.push_back(MakeCopy(templateObject));
  return it->second.back();
}

}  // namespace tarnfell::core
