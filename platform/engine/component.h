#pragma once
// Components: behaviour attached to a scene object.
//
// Lifecycle hooks, in the order they fire for one component:
//   Awake      once, when the object is first active in the hierarchy (at once
//              for an active object, or when an object made by a builder or
//              prefab is complete).
//   OnEnable   each time the component becomes enabled on an active object.
//   Start      once, at the start of the first frame that begins after the
//              component was created, if it is then enabled and active (else
//              at the first frame start when it is).
//   FixedUpdate  each physics step (0..n per frame, before Update).
//   Update     each frame, after the physics steps.
//   LateUpdate each frame, after every Update, delayed call and routine.
//   OnDisable  each time it stops being enabled-and-active, and before
//              destruction.
//   OnDestroy  once, when it is destroyed, if Awake ran.
// See engine.h for the whole frame.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/method_key.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

enum class TimeKind { Scaled, Unscaled };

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
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // ---- Timed routines ----
  // Starts `routine` on this component; returns an empty handle (and logs)
  // when the object is inactive.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  size_t runningRoutineCount() const { return routines_.size(); }

  // ---- Delayed and repeated calls of this component's own members ----
  template <class C>
  void Invoke(void (C::*method)(), float delay, TimeKind time = TimeKind::Scaled) {
    ScheduleCall(KeyOf(method), BindSelf(method), delay, -1.0f, time);
  }
  // First call after `delay`, then every `rate` seconds until cancelled.
  template <class C>
  void InvokeRepeating(void (C::*method)(), float delay, float rate,
                       TimeKind time = TimeKind::Scaled) {
    ScheduleCall(KeyOf(method), BindSelf(method), delay, rate, time);
  }
  template <class C>
  void CancelInvoke(void (C::*method)()) {
    CancelCalls(&KeyOf(method));
  }
  void CancelInvoke() { CancelCalls(nullptr); }
  template <class C>
  bool IsInvoking(void (C::*method)()) const {
    return HasCalls(&KeyOf(method));
  }
  bool IsInvoking() const { return HasCalls(nullptr); }

 private:
  friend class Engine;
  friend class GameObject;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  template <class C>
  std::function<void()> BindSelf(void (C::*method)()) {
    static_assert(std::is_base_of_v<Component, C>);
    C* self = dynamic_cast<C*>(this);
    return [self, method] { (self->*method)(); };
  }
  void ScheduleCall(MethodKey key, std::function<void()> fn, float delay, float rate,
                    TimeKind time);
  void CancelCalls(const MethodKey* key);
  bool HasCalls(const MethodKey* key) const;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;       // enabled, active in hierarchy, OnEnable delivered
  bool runnable_ = false;   // live and started: receives frame callbacks
  bool destroyed_ = false;
  std::vector<uint32_t> routines_;  // routine slots
  std::vector<uint32_t> calls_;     // delayed call slots
};

}  // namespace platform
