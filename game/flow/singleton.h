#pragma once
// A plain object (not a component) of which one instance is created on first
// use and lives for the whole run. T needs a public constructor without
// arguments. Creation is thread-safe: at most one T is ever made.

#include "game/flow/lazy_instance.h"

namespace tarnfell::core {

template <class T>
class Singleton {
 public:
  static T& Instance() { return *lazyInstance().Value(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  // The holder, made on first use. Neither it nor the instance is ever
  // destroyed, so nothing reaches a dead instance during program exit.
  static LazyInstance<T*>& lazyInstance() {
    static auto* holder = new LazyInstance<T*>([] { return new T(); });
    return *holder;
  }
};

}  // namespace tarnfell::core
