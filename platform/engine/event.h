#pragma once
// Multicast events. Handlers are added and removed by (target, member) or by
// an explicit key. Adding twice calls twice; removing takes the last match;
// removing a handler that was never added does nothing. Raising calls the
// handlers present when the raise began, in the order they were added.

#include <functional>
#include <vector>

#include "platform/engine/method_key.h"

namespace platform {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  template <class C>
  void Add(C* target, void (C::*method)(Args...)) {
    handlers_.push_back({target, KeyOf(method), [target, method](Args... a) { (target->*method)(a...); }});
  }
  template <class C>
  void Remove(C* target, void (C::*method)(Args...)) {
    RemoveMatch(target, KeyOf(method));
  }
  // A free function or lambda, removed later by the same key.
  void Add(const void* key, Fn fn) { handlers_.push_back({key, MethodKey{}, std::move(fn)}); }
  void Remove(const void* key) { RemoveMatch(key, MethodKey{}); }

  bool HasSubscribers() const { return !handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  // Raises the event if it has subscribers.
  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& h : snapshot) h.fn(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    const void* target;
    MethodKey method;
    Fn fn;
  };
  void RemoveMatch(const void* target, const MethodKey& method) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->target == target && it->method == method) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  std::vector<Entry> handlers_;
};

}  // namespace platform
