#pragma once
// Components: behaviour attached to a scene object.
//
// Lifecycle hooks, in the order they fire for one component:
//   Awake      once, when the object is first active in the hierarchy (at once
//              for an active object, or when an object made by a builder or
//              prefab is complete).
//   OnEnable   each time the component becomes enabled on an active object.
//   Start      once, at the start of the first frame that begins after the
//              component became enabled and active (for a component made
//              active at creation: the first frame after its creation).
//   FixedUpdate  each physics step (0..n per frame, before Update).
//   Update     each frame, after the physics steps.
//   LateUpdate each frame, after every Update, delayed call and routine.
//   OnDisable  each time it stops being enabled-and-active, and before
//              destruction.
//   OnDestroy  once, when it is destroyed, if Awake ran.
// Components of one object get each hook in the order they were added;
// FixedUpdate, Update and LateUpdate go to components in the order they
// started. See engine.h for the whole frame.
//
// Override the hooks you need (they may stay private in the subclass). A
// component that does not override FixedUpdate, Update or LateUpdate costs
// nothing per frame for it: the base version tells the engine to stop calling.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/method_key.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace platform {

class Engine;
class GameObject;
class Transform;
class Component;

enum class TimeKind { Scaled, Unscaled };

namespace detail {
// Calls a component's frame hooks directly: for benchmarks that compare the
// engine's dispatch with a bare loop. Not for game code.
struct HookAccess {
  static void Update(Component& c);
  static void FixedUpdate(Component& c);
  static void LateUpdate(Component& c);
};  // defined inline below Component
// The call behind a delayed call: `self` is the component as its own class.
using CallThunk = void (*)(void* self, const MethodKey& method);
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  // Disabling stops the frame hooks (OnDisable runs); routines and delayed
  // calls go on.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // ---- Timed routines ----
  // Starts `routine` on this component: it runs at once up to its first wait.
  // Returns an empty handle (and logs) when the object is inactive or being
  // destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  // Stops one of this component's routines. A routine that stops itself runs
  // on to its next wait and ends there.
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  size_t runningRoutineCount() const { return routines_.size(); }

  // ---- Delayed and repeated calls of this component's own members ----
  // The call runs in the frame's delayed-call step once `delay` seconds of
  // `time` have passed. Deactivating or destroying the object cancels it;
  // disabling the component does not.
  template <class C>
  void Invoke(void (C::*method)(), float delay, TimeKind time = TimeKind::Scaled) {
    ScheduleCall(KeyOf(method), SelfAs<C>(), &CallMember<C>, delay, -1.0f, time);
  }
  // First call after `delay`, then every `rate` seconds until cancelled (at
  // most once a frame). A rate <= 0 makes it a single call.
  template <class C>
  void InvokeRepeating(void (C::*method)(), float delay, float rate,
                       TimeKind time = TimeKind::Scaled) {
    ScheduleCall(KeyOf(method), SelfAs<C>(), &CallMember<C>, delay, rate > 0 ? rate : -1.0f,
                 time);
  }
  // Cancels every pending call of `method` on this component.
  template <class C>
  void CancelInvoke(void (C::*method)()) {
    const MethodKey key = KeyOf(method);
    CancelCalls(&key);
  }
  // Cancels every pending call on this component.
  void CancelInvoke() { CancelCalls(nullptr); }
  template <class C>
  bool IsInvoking(void (C::*method)()) const {
    const MethodKey key = KeyOf(method);
    return HasCalls(&key);
  }
  bool IsInvoking() const { return HasCalls(nullptr); }

 protected:
  // A component with nothing to do each frame (an effect at rest) may take
  // itself off the Update calls until WakeUpdate. It keeps its place in the
  // order: woken before its turn in a frame's Update step, it is called in
  // that step. Enabling and disabling leave it asleep or awake.
  void SleepUpdate();
  void WakeUpdate();

 private:
  friend class Engine;
  friend class GameObject;
  friend struct detail::HookAccess;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // The base versions take the component off the engine's list for that hook.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDestroy() {}

  template <class C>
  void* SelfAs() {
    static_assert(std::is_base_of_v<Component, C>, "Invoke takes a member of a component");
    return dynamic_cast<C*>(this);
  }
  template <class C>
  static void CallMember(void* self, const MethodKey& key) {
    void (C::*method)();
    std::memcpy(static_cast<void*>(&method), key.bytes.data(), sizeof(method));
    (static_cast<C*>(self)->*method)();
  }
  void ScheduleCall(const MethodKey& key, void* self, detail::CallThunk thunk, float delay,
                    float rate, TimeKind time);
  void CancelCalls(const MethodKey* key);
  bool HasCalls(const MethodKey* key) const;

  static constexpr uint32_t kNoIndex = UINT32_MAX;
  enum Hook : uint8_t { kFixedHook = 0, kUpdateHook = 1, kLateHook = 2, kHookCount = 3 };

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // waiting in the engine's start queue
  bool live_ = false;         // enabled, active in hierarchy, OnEnable delivered
  bool runnable_ = false;     // live and started: receives frame callbacks
  bool destroying_ = false;   // destruction under way: nothing may start
  bool destroyed_ = false;
  uint8_t hooksDropped_ = 0;  // bit per Hook the component does not override
  uint8_t hooksAsleep_ = 0;   // bit per Hook the component asked to skip
  uint32_t hookIndex_[kHookCount] = {kNoIndex, kNoIndex, kNoIndex};
  std::vector<uint32_t> routines_;  // routine slots
  std::vector<uint32_t> calls_;     // delayed call slots
};

inline void detail::HookAccess::Update(Component& c) { c.Update(); }
inline void detail::HookAccess::FixedUpdate(Component& c) { c.FixedUpdate(); }
inline void detail::HookAccess::LateUpdate(Component& c) { c.LateUpdate(); }

// `c` as a T, or nullptr: dynamic_cast, remembered per component class.
// The answer depends only on the two classes, and working it out compares
// class names as strings, which lookups over every object each frame feel.
template <class T>
T* ComponentAs(Component* c) {
  constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*c);
  auto it = offsets.find(type);
  if (it == offsets.end()) {
    T* t = dynamic_cast<T*>(c);
    const std::ptrdiff_t offset =
        t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNone;
    it = offsets.emplace(type, offset).first;
  }
  if (it->second == kNone) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

}  // namespace platform
