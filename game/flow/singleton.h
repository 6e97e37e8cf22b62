#pragma once
// A plain object (not a component) of which one instance is created on first
// use and lives for the whole run. T needs a public constructor without
// arguments. Creation is thread-safe: at most one T is ever made.

namespace tarnfell::core {

template <class T>
class Singleton {
 public:
  static T& Instance() { return lazyInstance(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  // The holder: built on first read, under the language's guard for local
  // statics. Deliberately never destroyed, so nothing reaches a dead instance
  // during program exit.
  static T& lazyInstance() {
    static T* instance = new T();
    return *instance;
  }
};

}  // namespace tarnfell::core
