#pragma once
/// @file
/// A multicast event: handlers added under a key, raised in order.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kelto {

/// Handlers added under a key (usually the subscriber's address) and raised
/// in the order they were added. A raise calls the handlers present when it
/// began: one added or removed by a handler counts from the next raise.
template <class... Args>
class Event {
 public:
  /// A handler.
  using Fn = std::function<void(Args...)>;

  /// Adds `fn` under `key`; adding twice calls it twice.
  void Add(const void* key, Fn fn) { Mutable().push_back({key, std::move(fn)}); }
  /// Removes the handler added last under `key`, if any.
  void Remove(const void* key) {
    if (!handlers_) return;
    for (size_t i = handlers_->size(); i-- > 0;)
      if ((*handlers_)[i].key == key) {
        List& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  /// Whether any handler is added.
  bool HasSubscribers() const { return handlers_ && !handlers_->empty(); }
  /// Calls every handler with `args`; a handler that throws ends the raise.
  void Raise(Args... args) const {
    if (!HasSubscribers()) return;
    const std::shared_ptr<const List> snapshot = handlers_;
    for (const auto& h : *snapshot) h.fn(args...);
  }

 private:
  struct Handler {
    const void* key;
    Fn fn;
  };
  using List = std::vector<Handler>;
  // Copied on change while a raise may hold the old list.
  List& Mutable() {
    if (!handlers_)
      handlers_ = std::make_shared<List>();
    else if (handlers_.use_count() > 1)
      handlers_ = std::make_shared<List>(*handlers_);
    return *handlers_;
  }
  std::shared_ptr<List> handlers_;
};

}  // namespace kelto
