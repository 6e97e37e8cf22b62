#pragma once
// The holder behind both singleton bases (MonoSingleton, Singleton): it runs
// its factory on the first read of its value and keeps the result, also an
// empty one. The factory runs at most once per holder, also when threads
// read at the same time; a base that wants a new lookup makes a new holder.

#include <mutex>

namespace tarnfell::core {

template <class V>
class LazyInstance {
 public:
  using Factory = V (*)();
  explicit LazyInstance(Factory factory) : factory_(factory) {}
  LazyInstance(const LazyInstance&) = delete;
  LazyInstance& operator=(const LazyInstance&) = delete;

  const V& Value() {
    std::call_once(once_, [this] { value_ = factory_(); });
    return value_;
  }

 private:
  Factory factory_;
  std::once_flag once_;
  V value_{};
};

}  // namespace tarnfell::core
