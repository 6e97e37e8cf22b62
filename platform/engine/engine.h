#pragma once
// The engine: scene objects, scenes, time, routines, delayed calls and the
// frame loop, headless and deterministic.
//
// One frame, Step(dt):
//   1. time advances: unscaled by dt, scaled by dt * timeScale
//   2. systems' FrameBegin (input, web requests, tweens: see tween.h)
//   3. Start of every component that became enabled and active before this
//      frame began, in that order
//   4. physics steps: 0..n fixed steps of fixedDeltaTime (0.02 s) taken from
//      an accumulator of scaled time; each runs every FixedUpdate, then the
//      systems' PhysicsStep, then routines waiting for the physics step
//   5. Update
//   6. delayed calls that are due (scaled, then unscaled)
//   7. routines: next-frame waits (awaited in an earlier frame), due scaled
//      and unscaled waits, conditions, woken parked routines
//   8. LateUpdate
//   9. systems' AfterLateUpdate (drawing)
//  10. routines waiting for the end of the frame
//  11. destruction: objects and components asked to be destroyed (now or
//      with a delay that has run out) get OnDisable, then OnDestroy, and
//      their handles read empty
//  12. a scene load asked for during the frame, and asynchronous loads whose
//      frame has come, each followed by sceneLoaded; then destruction again
//      for what the loads and their handlers destroyed
//  13. systems' FrameEnd; destroyed objects are freed
//
// Timing rules:
//  - Objects created during a frame start on the next one; so do objects
//    made while a scene is built.
//  - A wait of s seconds begun at time t is due in the first routine step
//    whose time is at least t + s (to within 10 microseconds, so that waits
//    that are whole numbers of frames end on the frame they should). A wait
//    or delayed call begun during the routine or delayed-call step is never
//    resumed in that same step, even when it is due at once.
//  - Inside FixedUpdate (and routines resumed after a physics step), time()
//    is fixedTime() and deltaTime() is fixedDeltaTime().
//  - Outside a frame (scene set-up, tests between frames), Destroy and
//    LoadScene act at once.
//  - A hook, delayed call, routine or scene-loaded handler that throws is
//    logged with the object's name; the frame goes on.
//  - A component that put itself to sleep (SleepUpdate) gets no Update until
//    it wakes (WakeUpdate); it keeps its place in the Update order, so one
//    woken before its turn in step 5 is updated in that same step.

#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefab.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/timer_queue.h"
#include "platform/math/math.h"

namespace platform {

// A service driven by the frame loop (input, physics, drawing, web).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameBegin() {}
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void AfterLateUpdate() {}
  virtual void FrameEnd() {}
};

namespace detail {
// One address per service type: the key of Engine::Service<T>.
template <class T>
inline const char kServiceKey = 0;
}  // namespace detail

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine most recently made and not yet destroyed.
  static Engine& Current();
  static Engine* TryCurrent();

  // ---- Objects ----
  // A new active object in the scene being built or the active scene. Its
  // components wake as they are added.
  GameObject& CreateObject(std::string name);
  // A new object filled by `build`; its components wake once build returns.
  GameObject& CreateObject(std::string name, const std::function<void(GameObject&)>& build);
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // Destruction happens at the frame's destruction point, after `delay`
  // scaled seconds when given (at once outside a frame when no delay).
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);
  // Destroys at once (callbacks run now; memory is freed at frame end).
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  // Keeps the object's root across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // Components of type T on live objects (inactive ones too when asked), in
  // the order their objects were created, then in the order they were added.
  // Objects whose destruction is pending are still found until the
  // destruction point.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (auto& c : o->components_)
        if (!c->destroyed_)
          if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // The first of FindObjectsOfType<T>, or nullptr.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (auto& c : o->components_)
        if (!c->destroyed_)
          if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  // Every live object, active or not, in the order they were created.
  std::vector<GameObject*> AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
      if (!o->destroyed_) out.push_back(o.get());
    return out;
  }
  // The live objects made after the object (or component) whose instance id
  // is `after`, in the order they were created. Ids grow with creation, so
  // the older objects are not even looked at.
  std::vector<GameObject*> ObjectsCreatedAfter(uint64_t after) const {
    auto first = objects_.end();
    while (first != objects_.begin() && (*std::prev(first))->instanceId() > after) --first;
    std::vector<GameObject*> out;
    for (auto it = first; it != objects_.end(); ++it)
      if (!(*it)->destroyed_) out.push_back(it->get());
    return out;
  }
  // The first active object with this name, or nullptr.
  GameObject* Find(std::string_view name) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  size_t objectCount() const;

  // ---- Scenes ----
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Replaces the loaded scenes (Single) or adds one (Additive). Inside a
  // frame the load happens at the frame's scene point; outside, at once.
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at the scene point of the next frame; the operation is done then.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  Scene activeScene() const;
  std::vector<Scene> loadedScenes() const;
  // Raised after each load, once the new scene's objects are awake.
  Event<Scene, LoadSceneMode> sceneLoaded;

  // ---- Time ----
  // Scaled seconds since the engine was made; inside a physics step, the
  // fixed time.
  float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  // The frame's scaled delta; inside FixedUpdate, the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  // Scaled time at the last physics step taken.
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Scaled time fed to the physics accumulator per frame is capped by this.
  void SetMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }
  uint64_t frameCount() const { return frameCount_; }

  // ---- Frame loop ----
  // One frame of dt unscaled seconds (negative counts as 0). Calling it from
  // inside a frame is a programmer error: it is logged and ignored.
  void Step(float dt);
  // `frames` frames of dt each, stopping early once quit is requested.
  void RunFrames(int frames, float dt);
  bool inFrame() const { return inFrame_; }
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // ---- Services ----
  // The engine's one T, a system made with T(Engine&) and added on first use,
  // so that components reach their world (physics, navigation) without the
  // program wiring it. Services outlive every object: they are destroyed with
  // the engine once all objects have been, newest first.
  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    services_.push_back({&detail::kServiceKey<T>, std::move(made)});
    AddSystem(&ref);
    return ref;
  }
  // The service if it has been made, else nullptr.
  template <class T>
  T* FindService() const {
    for (const auto& s : services_)
      if (s.key == &detail::kServiceKey<T>) return static_cast<T*>(s.system.get());
    return nullptr;
  }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- Routines (used by the awaitables) ----
  // Wakes the parked routine `key` names: it resumes in the next routine
  // step. A stale key (the routine ended, or was woken already) is ignored.
  void Wake(WakeKey key);
  size_t runningRoutineCount() const { return liveRoutines_; }
  size_t pendingCallCount() const { return liveCalls_; }

 private:
  friend class Component;
  friend class GameObject;
  friend struct WaitForSeconds;
  friend struct WaitForSecondsRealtime;
  friend struct NextFrame;
  friend struct WaitForEndOfFrame;
  friend struct WaitForFixedUpdate;
  friend struct WaitUntil;
  friend struct Park;
  friend struct Routine::promise_type::FinalAwaiter;
  friend void RoutineFailed(Routine::promise_type&);

  // The slots, queues and lists behind the frame loop: engine_state.h, for
  // the engine's own files.
  struct RoutineSlot;
  struct CallSlot;
  struct CallRef;
  struct Condition;
  struct PendingDestroy;
  struct PendingLoad;
  struct SceneRecord;
  struct HookList;
  struct State;

  // objects
  GameObject& NewObject(std::string name);
  void WakeConstructed(size_t from);
  void ApplyDestroy(GameObject& object);
  void ApplyDestroy(Component& component);
  void MarkDestroying(GameObject& object);
  void DisableForDestroy(GameObject& object);
  void FinishDestroy(GameObject& object);
  void FinishDestroy(Component& component);
  void ApplyPendingDestroys();
  void QueueDueDestroys();
  void FlushGraveyard();
  void SetLive(Component& c, bool live);
  void Attach(GameObject& owner, std::unique_ptr<Component> c);

  // per-frame hooks
  void AddHooks(Component& c);
  void SetHooksRunnable(Component& c, bool runnable);
  void RemoveHooks(Component& c);
  void DropHook(Component& c, int hook);
  void SetHookAsleep(Component& c, int hook, bool asleep);
  void CompactHooks();
  template <class F>
  void RunHook(int hook, const char* name, F call);

  // scenes
  void DoLoad(const std::string& name, LoadSceneMode mode, AsyncOperation* op);
  void ApplyPendingLoads();

  // routines
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutinesOf(Component& c);
  RoutineSlot* SlotOf(RoutineHandle h);
  void Suspend(RoutineHandle h, std::coroutine_handle<> leaf);
  void ResumeSlot(RoutineHandle h);
  void FreeSlot(uint32_t index);
  void RunRoutines();
  void RunList(std::vector<RoutineHandle>& list);
  void RunTimedWaits(detail::TimerQueue<RoutineHandle>& queue, double now, uint64_t cutoff);
  void PushScaledWait(RoutineHandle h, float seconds);
  void PushUnscaledWait(RoutineHandle h, float seconds);

  // delayed calls
  void ScheduleCall(Component& owner, const MethodKey& key, void* self, detail::CallThunk thunk,
                    float delay, float rate, TimeKind time);
  void CancelCalls(Component& owner, const MethodKey* key);
  bool HasCalls(const Component& owner, const MethodKey* key) const;
  void FreeCall(uint32_t index);
  void RunCalls(detail::TimerQueue<CallRef>& queue, double now, uint64_t cutoff);

  void RunStarts();
  template <class F>
  void Guarded(Component& c, const char* hook, F&& f);
  static void HookFailed(Component& c, const char* hook, const char* what);

  // The state lives in State (engine_state.h), but for the fields that the
  // inline accessors above read.
  std::unique_ptr<State> s_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t liveRoutines_ = 0;
  size_t liveCalls_ = 0;
  struct ServiceSlot {
    const void* key;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<ServiceSlot> services_;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  float timeScale_ = 1.0f;
  uint64_t frameCount_ = 0;
  bool inFrame_ = false;
  bool inFixedStep_ = false;
  bool quitRequested_ = false;
};

// ---- Shorthands on the current engine, for game code ----
namespace Time {
inline float time() { return Engine::Current().time(); }
inline float unscaledTime() { return Engine::Current().unscaledTime(); }
inline float deltaTime() { return Engine::Current().deltaTime(); }
inline float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
inline float fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
inline float timeScale() { return Engine::Current().timeScale(); }
inline void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
inline uint64_t frameCount() { return Engine::Current().frameCount(); }
}  // namespace Time

inline GameObject& Instantiate(const Prefab& p, Transform* parent = nullptr) {
  return Engine::Current().Instantiate(p, parent);
}
inline GameObject& Instantiate(const Prefab& p, const Vec3& pos, const Quat& rot,
                               Transform* parent = nullptr) {
  return Engine::Current().Instantiate(p, pos, rot, parent);
}
inline void Destroy(GameObject& o, float delay = 0.0f) { Engine::Current().Destroy(o, delay); }
inline void Destroy(Component& c, float delay = 0.0f) { Engine::Current().Destroy(c, delay); }
inline void DontDestroyOnLoad(GameObject& o) { Engine::Current().DontDestroyOnLoad(o); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace platform
