#pragma once
// The engine's private slots, queues and lists, and the loops over them that
// inline into the frame. Only the engine's own source files include this;
// the contract is engine.h.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/timer_queue.h"

namespace platform {

struct Engine::RoutineSlot {
  Routine::Handle root;
  std::coroutine_handle<> waiting;
  Component* owner = nullptr;
  uint32_t generation = 0;
  uint32_t parkId = 0;
  uint32_t ownerPos = 0;  // index in owner->routines_
  bool inUse = false;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};
struct Engine::CallSlot {
  Component* owner = nullptr;
  void* self = nullptr;  // the owner as the member's class
  detail::CallThunk thunk = nullptr;
  MethodKey key;
  float rate = -1.0f;
  TimeKind time = TimeKind::Scaled;
  uint32_t generation = 0;
  uint32_t ownerPos = 0;  // index in owner->calls_
  bool inUse = false;
};
struct Engine::CallRef {
  uint32_t slot;
  uint32_t generation;
};
struct Engine::Condition {
  RoutineHandle routine;
  std::function<bool()> condition;
};
struct Engine::PendingDestroy {
  Handle<GameObject> object;
  Handle<Component> component;
};
struct Engine::PendingLoad {
  std::string name;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;
  uint64_t frame;  // load at the scene point of this frame or later
};
struct Engine::SceneRecord {
  Scene scene;
};
// The components that get one per-frame hook, in start order. `live` holds
// the component while it is runnable and nullptr otherwise, so the frame
// loop reads one contiguous array; `owner` keeps the slot while the
// component is disabled, so that it comes back at the same place.
struct Engine::HookList {
  std::vector<Component*> live;
  std::vector<Component*> owner;
  size_t freed = 0;
  size_t firstFreed = SIZE_MAX;  // compaction starts here
};

struct Engine::State {
  std::vector<GameObject*> constructing;
  int constructionDepth = 0;
  std::vector<Component*> pendingStart;
  HookList hooks[3];
  bool listsDirty = false;
  std::vector<PendingDestroy> pendingDestroys;
  // What the graveyard frees: objects from the oldest destroyed one on (ids
  // grow with creation, as objects_ does), and the lost components of these.
  uint64_t firstDeadId = UINT64_MAX;
  std::vector<GameObject*> lostComponents;
  detail::TimerQueue<PendingDestroy> delayedDestroys;

  std::unordered_map<std::string, SceneBuilder> builders;
  std::vector<SceneRecord> scenes;
  SceneId activeScene = 0;
  SceneId buildingScene = 0;
  SceneId nextSceneId = 1;
  std::vector<PendingLoad> pendingLoads;

  std::vector<RoutineSlot> routineSlots;
  std::vector<uint32_t> freeRoutineSlots;
  detail::TimerQueue<RoutineHandle> scaledWaits;
  detail::TimerQueue<RoutineHandle> unscaledWaits;
  std::vector<RoutineHandle> nextFrame;     // awaited this frame: resume next frame
  std::vector<RoutineHandle> nextFrameDue;  // awaited before this frame began
  std::vector<RoutineHandle> endOfFrame;
  std::vector<RoutineHandle> afterPhysics;
  std::vector<RoutineHandle> woken;
  std::vector<Condition> conditions;
  std::vector<Condition> conditionBatch;
  std::vector<RoutineHandle> batch;
  std::vector<detail::TimerQueue<RoutineHandle>::Entry> deferredWaits;

  std::vector<CallSlot> callSlots;
  std::vector<uint32_t> freeCallSlots;
  detail::TimerQueue<CallRef> scaledCalls;
  detail::TimerQueue<CallRef> unscaledCalls;
  std::vector<detail::TimerQueue<CallRef>::Entry> deferredCalls;

  std::vector<EngineSystem*> systems;
  double accumulator = 0;  // scaled time not yet taken by physics steps
  Engine* previous = nullptr;  // the current engine before this one
};

template <class F>
void Engine::RunHook(int hook, const char* name, F call) {
  // Index loop: hooks may enable, disable or destroy; nothing is added
  // to a hook list before the frame's end.
  const std::vector<Component*>& live = s_->hooks[hook].live;
  const size_t n = live.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live[i]) Guarded(*c, name, [&] { call(c); });
}

template <class F>
void Engine::Guarded(Component& c, const char* hook, F&& f) {
  // A failing hook is logged; the frame loop goes on.
  try {
    f();
  } catch (const std::exception& e) {
    HookFailed(c, hook, e.what());
  } catch (...) {
    HookFailed(c, hook, "unknown error");
  }
}

}  // namespace platform
