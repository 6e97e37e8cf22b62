#pragma once
// Multicast events (game-wide static multicast callbacks). Handlers are added
// and removed by (target, member) or by an explicit key. Adding twice calls
// twice; removing takes the last match; removing a handler that was never
// added does nothing. Raising an event without handlers does nothing. A raise
// calls the handlers present when it began, in the order they were added:
// handlers added or removed by a handler take effect from the next raise.

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/method_key.h"

namespace platform {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // `target` may be of a class derived from the member's class.
  template <class T, class C>
  void Add(T* target, void (C::*method)(Args...)) {
    static_assert(std::is_convertible_v<T*, C*>, "the target must have the member");
    C* self = target;
    Mutable().push_back({static_cast<const void*>(self), KeyOf(method),
                         [self, method](Args... a) { (self->*method)(a...); }});
  }
  template <class T, class C>
  void Remove(T* target, void (C::*method)(Args...)) {
    static_assert(std::is_convertible_v<T*, C*>, "the target must have the member");
    C* self = target;
    RemoveMatch(static_cast<const void*>(self), KeyOf(method));
  }
  // A free function or lambda, removed later by the same key.
  void Add(const void* key, Fn fn) { Mutable().push_back({key, MethodKey{}, std::move(fn)}); }
  void Remove(const void* key) { RemoveMatch(key, MethodKey{}); }

  bool HasSubscribers() const { return handlers_ && !handlers_->empty(); }
  size_t Count() const { return handlers_ ? handlers_->size() : 0; }
  void Clear() { handlers_.reset(); }

  // Raises the event if it has subscribers. A handler that throws stops the
  // raise and the exception reaches the caller.
  void Raise(Args... args) const {
    if (!HasSubscribers()) return;
    const std::shared_ptr<const List> snapshot = handlers_;  // no copy unless changed meanwhile
    for (const auto& h : *snapshot) h.fn(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  // Raises the event; a handler that throws is reported to onError(what) and
  // the other handlers still run.
  template <class OnError>
  void RaiseGuarded(OnError&& onError, Args... args) const {
    if (!HasSubscribers()) return;
    const std::shared_ptr<const List> snapshot = handlers_;
    for (const auto& h : *snapshot) {
      try {
        h.fn(args...);
      } catch (const std::exception& e) {
        onError(e.what());
      } catch (...) {
        onError("unknown error");
      }
    }
  }

 private:
  struct Entry {
    const void* target;
    MethodKey method;
    Fn fn;
  };
  using List = std::vector<Entry>;

  // Copy on write: a raise in progress keeps the list it started with.
  List& Mutable() {
    if (!handlers_) {
      handlers_ = std::make_shared<List>();
    } else if (handlers_.use_count() > 1) {
      handlers_ = std::make_shared<List>(*handlers_);
    }
    return *handlers_;
  }
  void RemoveMatch(const void* target, const MethodKey& method) {
    if (!handlers_) return;
    for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
      if (it->target == target && it->method == method) {
        const auto index = std::distance(handlers_->begin(), std::next(it).base());
        List& list = Mutable();
        list.erase(list.begin() + index);
        return;
      }
    }
  }
  std::shared_ptr<List> handlers_;
};

}  // namespace platform
