#pragma once
// Weak references to scene objects and components. A handle reads as empty
// once its object has been destroyed, so holders never dangle.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

// Shared between an object and every handle to it; cleared on destruction.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) { Reset(object); }
  Handle(T& object) { Reset(&object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) {
    if (U* p = other.get()) Reset(static_cast<T*>(p));
  }

  // The object, or nullptr once it has been destroyed.
  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void Reset(T* object = nullptr) {
    ptr_ = object;
    token_ = object ? object->lifeToken() : nullptr;
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> token_;
};

template <class T>
Handle(T*) -> Handle<T>;
template <class T>
Handle(T&) -> Handle<T>;

}  // namespace platform
