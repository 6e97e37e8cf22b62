#pragma once
// A keyed pool of inactive copies of scene-object templates. A request hands
// out an inactive copy; the caller positions and activates it; deactivating
// it gives it back. Copies are never destroyed or released by the pool; the
// pool only grows, and lives for the whole run.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/flow/singleton.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/prefab.h"

namespace tarnfell::core {

// A pool's key. Keys compare by value: the same enumeration value given twice
// is one key, values of different enumerations are different keys, and a
// type's identifier matches only that type.
struct PoolKey {
  std::type_index type = typeid(void);
  int64_t value = 0;
  bool isTypeId = false;
  std::string text;

  template <class T>
  static PoolKey TypeId() {
    return {typeid(T), 0, true, {}};
  }
  template <class E>
    requires(std::is_enum_v<E> || std::is_integral_v<E>)
  static PoolKey Value(E v) {
    return {typeid(E), static_cast<int64_t>(v), false, {}};
  }
  static PoolKey Text(std::string s) { return {typeid(std::string), 0, false, std::move(s)}; }

  friend bool operator==(const PoolKey&, const PoolKey&) = default;
};

struct PoolKeyHash {
  size_t operator()(const PoolKey& k) const {
    return k.type.hash_code() ^ (std::hash<int64_t>()(k.value) * 31) ^
           (std::hash<std::string>()(k.text) * 131) ^ (k.isTypeId ? 7 : 0);
  }
};

class PoolHub : public Singleton<PoolHub> {
 public:
  PoolHub() = default;

  // The pool keyed by T's type identifier. See the keyed form.
  template <class T>
  static platform::Handle<platform::GameObject> GetFromPool(const platform::Prefab& templateObject,
                                                            int poolSize, bool useAutoIncrement) {
    return Instance().GetFromPoolKeyed(templateObject, PoolKey::TypeId<T>(), poolSize, useAutoIncrement);
  }
  // The first request for a key makes poolSize + 1 inactive copies of the
  // template at the scene root (none when poolSize is negative). Returns the
  // first copy whose own active flag is off, still inactive; when all are
  // active, one more inactive copy if useAutoIncrement, else an empty handle.
  // The template matters only when copies are made.
  static platform::Handle<platform::GameObject> GetFromPool(const platform::Prefab& templateObject,
                                                            const PoolKey& keyValue, int poolSize,
                                                            bool useAutoIncrement) {
    return Instance().GetFromPoolKeyed(templateObject, keyValue, poolSize, useAutoIncrement);
  }

  // For each key, every copy made for it so far, in order of creation.
  const std::unordered_map<PoolKey, std::vector<platform::Handle<platform::GameObject>>, PoolKeyHash>&
  hub() const {
    return hub_;
  }
  // Tests only: forgets every key (the copies belong to their scenes).
  void ResetForTests() { hub_.clear(); }

 private:
  platform::Handle<platform::GameObject> GetFromPoolKeyed(const platform::Prefab& templateObject,
                                                      const PoolKey& keyValue, int poolSize,
                                                      bool useAutoIncrement);
  static platform::Handle<platform::GameObject> MakeCopy(const platform::Prefab& templateObject);

  std::unordered_map<PoolKey, std::vector<platform::Handle<platform::GameObject>>, PoolKeyHash> hub_;
};

}  // namespace tarnfell::core
