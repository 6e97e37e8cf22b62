#pragma once
// A comparable identity for a pointer to a member function, so that delayed
// calls and event handlers can be cancelled by the member they call.

#include <array>
#include <cstring>
#include <typeindex>

namespace platform {

struct MethodKey {
  std::type_index type = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> bytes{};
  friend bool operator==(const MethodKey& a, const MethodKey& b) {
    return a.type == b.type && a.bytes == b.bytes;
  }
};

template <class M>
MethodKey KeyOf(M method) {
  static_assert(std::is_member_function_pointer_v<M>);
  static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
  MethodKey k;
  k.type = typeid(M);
  std::memcpy(k.bytes.data(), &method, sizeof(M));
  return k;
}

}  // namespace platform
