#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/log/log.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
  // Tear down as a program exit would: everything is disabled and destroyed.
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform().parent()) DisableForDestroy(*o);
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform().parent()) FinishDestroy(*o);
  for (uint32_t i = 0; i < routineSlots_.size(); ++i)
    if (routineSlots_[i].inUse) FreeSlot(i);
  FlushGraveyard();
  objects_.clear();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "no engine");
  return *g_current;
}
Engine* Engine::TryCurrent() { return g_current; }

void Engine::HookFailed(Component& c, const char* hook, const char* what) {
  Log::Error(std::string(hook) + " of a component on '" + c.gameObject().name() +
             "' failed: " + what);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::NewObject(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.scene_ = buildingScene_ ? buildingScene_ : activeScene_;
  return o;
}

GameObject& Engine::CreateObject(std::string name) {
  GameObject& o = NewObject(std::move(name));
  if (constructionDepth_ > 0) {
    constructing_.push_back(&o);
  } else {
    o.woken_ = true;
    o.RefreshActive();
  }
  return o;
}

GameObject& Engine::CreateObject(std::string name, const std::function<void(GameObject&)>& build) {
  const size_t from = constructing_.size();
  ++constructionDepth_;
  GameObject& o = NewObject(std::move(name));
  constructing_.push_back(&o);
  try {
    if (build) build(o);
  } catch (...) {
    --constructionDepth_;
    WakeConstructed(from);
    throw;
  }
  --constructionDepth_;
  WakeConstructed(from);
  return o;
}

void Engine::WakeConstructed(size_t from) {
  if (constructionDepth_ > 0) return;  // the outermost builder wakes everything
  std::vector<GameObject*> batch(constructing_.begin() + static_cast<std::ptrdiff_t>(from),
                                 constructing_.end());
  constructing_.resize(from);
  for (GameObject* o : batch) o->woken_ = true;
  for (GameObject* o : batch)
    if (!o->destroyed_) o->RefreshActive();
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  GameObject& o = CreateObject(prefab ? prefab.name() + "(Clone)" : "New Object",
                               [&](GameObject& root) {
                                 if (parent) root.transform().SetParent(parent, false);
                                 prefab.BuildInto(root);
                               });
  return o;
}

GameObject& Engine::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  return CreateObject(prefab ? prefab.name() + "(Clone)" : "New Object", [&](GameObject& root) {
    if (parent) root.transform().SetParent(parent, false);
    prefab.BuildInto(root);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
  });
}

void Engine::Attach(GameObject& owner, std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = &owner;
  owner.components_.push_back(std::move(c));
  pendingStart_.push_back(&ref);
  if (owner.activeInHierarchy_) {
    ref.awoken_ = true;
    Guarded(ref, "Awake", [&] { ref.Awake(); });
    if (!ref.destroyed_ && ref.enabled_ && owner.activeInHierarchy_) SetLive(ref, true);
  }
}

void Engine::SetLive(Component& c, bool live) {
  if (c.live_ == live) return;
  c.live_ = live;
  c.runnable_ = live && c.started_;
  if (live) {
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else {
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Engine::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0) {
    delayedDestroys_.Push(time_ + delay, PendingDestroy{Handle<GameObject>(object), {}}, time_);
    return;
  }
  object.destroyRequested_ = true;
  pendingDestroys_.push_back({Handle<GameObject>(object), {}});
  if (!inFrame_) ApplyPendingDestroys();
}

void Engine::Destroy(Component& component, float delay) {
  if (component.destroyed_) return;
  if (delay > 0) {
    delayedDestroys_.Push(time_ + delay, PendingDestroy{{}, Handle<Component>(component)}, time_);
    return;
  }
  pendingDestroys_.push_back({{}, Handle<Component>(component)});
  if (!inFrame_) ApplyPendingDestroys();
}

void Engine::DestroyImmediate(GameObject& object) { ApplyDestroy(object); }
void Engine::DestroyImmediate(Component& component) { ApplyDestroy(component); }

void Engine::ApplyPendingDestroys() {
  // Destroying may queue more (OnDestroy destroying others): drain fully.
  while (!pendingDestroys_.empty()) {
    auto batch = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& d : batch) {
      if (GameObject* o = d.object.get()) ApplyDestroy(*o);
      if (Component* c = d.component.get()) ApplyDestroy(*c);
    }
  }
}

void Engine::DisableForDestroy(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    SetLive(c, false);
    StopRoutinesOf(c);
    CancelCalls(c, nullptr);
  }
  const std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) DisableForDestroy(child->gameObject());
}

void Engine::FinishDestroy(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  object.activeInHierarchy_ = false;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    // A hook may have started something since the disable pass.
    StopRoutinesOf(c);
    CancelCalls(c, nullptr);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.destroyed_ = true;
    c.live_ = c.runnable_ = false;
    c.MarkDead();
  }
  const std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) FinishDestroy(child->gameObject());
  object.MarkDead();
  listsDirty_ = true;
}

void Engine::ApplyDestroy(GameObject& object) {
  if (object.destroyed_) return;
  DisableForDestroy(object);
  FinishDestroy(object);
  object.transform_.DetachFromParent();
}

void Engine::ApplyDestroy(Component& c) {
  if (c.destroyed_) return;
  SetLive(c, false);
  StopRoutinesOf(c);
  CancelCalls(c, nullptr);
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  c.live_ = c.runnable_ = false;
  c.MarkDead();
  listsDirty_ = true;
}

void Engine::FlushGraveyard() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  std::erase_if(updateList_, [](Component* c) { return c->destroyed_; });
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    auto& comps = o->components_;
    for (auto& c : comps)
      if (c->destroyed_) deadComponents_.push_back(std::move(c));
    std::erase(comps, nullptr);
  }
  for (auto& o : objects_)
    if (o->destroyed_) deadObjects_.push_back(std::move(o));
  std::erase(objects_, nullptr);
  // Children of a destroyed parent still point at each other; free them all.
  deadComponents_.clear();
  deadObjects_.clear();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  object.transform_.root().gameObject().scene_ = kDontDestroyOnLoadScene;
}

GameObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name() == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

size_t Engine::objectCount() const {
  return static_cast<size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed_; }));
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
  return builders_.count(std::string(name)) > 0;
}

Scene Engine::activeScene() const {
  for (auto& s : scenes_)
    if (s.scene.id == activeScene_) return s.scene;
  return {};
}

std::vector<Scene> Engine::loadedScenes() const {
  std::vector<Scene> out;
  for (auto& s : scenes_) out.push_back(s.scene);
  return out;
}

void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (inFrame_) {
    pendingLoads_.push_back({std::string(name), mode, nullptr, frameCount_});
  } else {
    DoLoad(std::string(name), mode, nullptr);
  }
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->started_ = 1.0f;
  pendingLoads_.push_back({std::string(name), mode, op, frameCount_ + 1});
  return op;
}

void Engine::ApplyPendingLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> due, later;
  for (auto& p : pendingLoads_) (p.frame <= frameCount_ ? due : later).push_back(std::move(p));
  pendingLoads_ = std::move(later);
  for (auto& p : due) DoLoad(p.name, p.mode, p.op.get());
}

void Engine::DoLoad(const std::string& name, LoadSceneMode mode, AsyncOperation* op) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("Scene '" + name + "' cannot be loaded: no such scene is registered");
    if (op) op->done_ = op->failed_ = true;
    return;
  }
  if (mode == LoadSceneMode::Single) {
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
      if (!o->destroyed_ && !o->transform().parent() && o->scene_ != kDontDestroyOnLoadScene)
        doomed.push_back(o.get());
    for (GameObject* o : doomed) DisableForDestroy(*o);
    for (GameObject* o : doomed) FinishDestroy(*o);
    scenes_.clear();
  }
  const Scene scene{nextSceneId_++, name};
  scenes_.push_back({scene});
  if (mode == LoadSceneMode::Single || activeScene_ == 0) activeScene_ = scene.id;

  const SceneId before = buildingScene_;
  buildingScene_ = scene.id;
  const size_t from = constructing_.size();
  ++constructionDepth_;
  try {
    it->second(*this);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' failed to build: " + e.what());
  }
  --constructionDepth_;
  buildingScene_ = before;
  WakeConstructed(from);
  if (op) op->done_ = true;
  sceneLoaded.Raise(scene, mode);
}

// ---------------------------------------------------------------- frame

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    if (c->destroyed_ || c->started_) continue;
    if (!c->live_) {
      pendingStart_.push_back(c);  // starts when first enabled and active
      continue;
    }
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
    c->runnable_ = c->live_;
    updateList_.push_back(c);
  }
}

void Engine::Step(float dt) {
  if (dt < 0) dt = 0;
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;

  for (auto* s : systems_) s->FrameBegin();
  RunStarts();

  // Physics: fixed steps from an accumulator of scaled time.
  accumulator_ += std::min(deltaTime_, maximumDeltaTime_);
  while (accumulator_ + 1e-9 >= fixedDeltaTime_ && fixedDeltaTime_ > 0) {
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = updateList_[i];
      if (c->runnable_) Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    for (auto* s : systems_) s->PhysicsStep(fixedDeltaTime_);
    inFixedStep_ = false;
    if (!afterPhysics_.empty()) RunList(afterPhysics_);
  }

  {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = updateList_[i];
      if (c->runnable_) {
        Guarded(*c, "Update", [c] { c->Update(); });
      }
    }
  }

  RunCalls(scaledCalls_, time_);
  RunCalls(unscaledCalls_, unscaledTime_);
  RunRoutines();

  {
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = updateList_[i];
      if (c->runnable_) Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
  }
  for (auto* s : systems_) s->AfterLateUpdate();
  if (!endOfFrame_.empty()) RunList(endOfFrame_);

  // Destruction point.
  delayedDestroys_.Advance(time_);
  detail::TimerQueue<PendingDestroy>::Entry d;
  while (delayedDestroys_.PopDue(time_, d)) {
    if (d.payload.object) d.payload.object->destroyRequested_ = true;
    pendingDestroys_.push_back(d.payload);
  }
  ApplyPendingDestroys();
  ApplyPendingLoads();
  for (auto* s : systems_) s->FrameEnd();
  FlushGraveyard();
  inFrame_ = false;
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

// ---------------------------------------------------------------- routines

Engine::RoutineSlot* Engine::SlotOf(RoutineHandle h) {
  if (h.slot >= routineSlots_.size()) return nullptr;
  RoutineSlot& s = routineSlots_[h.slot];
  if (!s.inUse || s.generation != h.generation || s.stopRequested) return nullptr;
  return &s;
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine) return {};
  if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Routine not started: '" + owner.gameObject().name() + "' is inactive");
    return {};
  }
  uint32_t index;
  if (!freeRoutineSlots_.empty()) {
    index = freeRoutineSlots_.back();
    freeRoutineSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(routineSlots_.size());
    routineSlots_.emplace_back();
  }
  RoutineSlot& s = routineSlots_[index];
  s.root = routine.Release();
  s.owner = &owner;
  s.inUse = true;
  s.running = false;
  s.stopRequested = false;
  s.finished = false;
  s.waiting = s.root;
  const RoutineHandle h{index, s.generation};
  s.root.promise().engine = this;
  s.root.promise().root = h;
  owner.routines_.push_back(index);
  ++liveRoutines_;
  ResumeSlot(h);
  return h;
}

void Engine::Suspend(RoutineHandle h, std::coroutine_handle<> leaf) {
  if (auto* s = SlotOf(h)) s->waiting = leaf;
}

void Engine::ResumeSlot(RoutineHandle h) {
  RoutineSlot* s = SlotOf(h);
  if (!s || !s->waiting || s->running) return;
  auto leaf = std::exchange(s->waiting, {});
  s->running = true;
  leaf.resume();
  RoutineSlot& after = routineSlots_[h.slot];  // slots may have grown meanwhile
  after.running = false;
  if (after.finished || after.stopRequested) FreeSlot(h.slot);
}

void Engine::FreeSlot(uint32_t index) {
  RoutineSlot& s = routineSlots_[index];
  if (!s.inUse) return;
  if (s.running) {
    s.stopRequested = true;  // freed once the routine suspends
    return;
  }
  auto root = std::exchange(s.root, {});
  Component* owner = s.owner;
  s.inUse = false;
  s.waiting = {};
  s.owner = nullptr;
  ++s.generation;
  --liveRoutines_;
  freeRoutineSlots_.push_back(index);
  if (owner) std::erase(owner->routines_, index);
  if (root) root.destroy();  // may destroy nested routines; never re-enters this slot
}

void Engine::StopRoutine(RoutineHandle h) {
  if (SlotOf(h)) FreeSlot(h.slot);
}

void Engine::StopRoutinesOf(Component& c) {
  const std::vector<uint32_t> slots = c.routines_;
  for (uint32_t index : slots) FreeSlot(index);
}

void Engine::Wake(WakeKey key) {
  RoutineSlot* s = SlotOf(key.routine);
  if (!s || s->parkId != key.parkId || !s->waiting) return;
  ++s->parkId;  // one wake per park
  woken_.push_back(key.routine);
}

void Engine::RunList(std::vector<RoutineHandle>& list) {
  scratch_.clear();
  scratch_.swap(list);
  std::vector<RoutineHandle> batch;
  batch.swap(scratch_);
  for (const RoutineHandle& h : batch) ResumeSlot(h);
  batch.clear();
  scratch_.swap(batch);  // keep the capacity
}

void Engine::RunRoutines() {
  if (!nextFrame_.empty()) RunList(nextFrame_);

  scaledWaits_.Advance(time_);
  detail::TimerQueue<RoutineHandle>::Entry e;
  while (scaledWaits_.PopDue(time_, e)) ResumeSlot(e.payload);
  unscaledWaits_.Advance(unscaledTime_);
  while (unscaledWaits_.PopDue(unscaledTime_, e)) ResumeSlot(e.payload);

  if (!conditions_.empty()) {
    std::vector<Condition> batch;
    batch.swap(conditions_);
    for (auto& c : batch) {
      if (!SlotOf(c.routine)) continue;
      bool ready = false;
      try {
        ready = c.condition();
      } catch (const std::exception& ex) {
        Log::Error(std::string("Routine wait condition failed: ") + ex.what());
        StopRoutine(c.routine);
        continue;
      }
      if (ready) {
        ResumeSlot(c.routine);
      } else {
        conditions_.push_back(std::move(c));
      }
    }
  }
  if (!woken_.empty()) RunList(woken_);
}

// ---------------------------------------------------------------- delayed calls

void Engine::ScheduleCall(Component& owner, MethodKey key, std::function<void()> fn, float delay,
                          float rate, TimeKind time) {
  if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Delayed call not scheduled: '" + owner.gameObject().name() + "' is inactive");
    return;
  }
  uint32_t index;
  if (!freeCallSlots_.empty()) {
    index = freeCallSlots_.back();
    freeCallSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(callSlots_.size());
    callSlots_.emplace_back();
  }
  CallSlot& s = callSlots_[index];
  s.owner = &owner;
  s.key = key;
  s.fn = std::move(fn);
  s.rate = rate;
  s.time = time;
  s.inUse = true;
  owner.calls_.push_back(index);
  ++liveCalls_;
  const double now = time == TimeKind::Scaled ? time_ : unscaledTime_;
  auto& queue = time == TimeKind::Scaled ? scaledCalls_ : unscaledCalls_;
  queue.Push(now + std::max(0.0f, delay), CallRef{index, s.generation}, now);
}

void Engine::FreeCall(uint32_t index) {
  CallSlot& s = callSlots_[index];
  if (!s.inUse) return;
  if (s.owner) std::erase(s.owner->calls_, index);
  s.inUse = false;
  s.owner = nullptr;
  s.fn = nullptr;
  ++s.generation;
  --liveCalls_;
  freeCallSlots_.push_back(index);
}

void Engine::CancelCalls(Component& owner, const MethodKey* key) {
  const std::vector<uint32_t> calls = owner.calls_;
  for (uint32_t index : calls)
    if (!key || callSlots_[index].key == *key) FreeCall(index);
}

bool Engine::HasCalls(const Component& owner, const MethodKey* key) const {
  for (uint32_t index : owner.calls_)
    if (!key || callSlots_[index].key == *key) return true;
  return false;
}

void Engine::RunCalls(detail::TimerQueue<CallRef>& queue, double now) {
  queue.Advance(now);
  detail::TimerQueue<CallRef>::Entry e;
  while (queue.PopDue(now, e)) {
    const uint32_t index = e.payload.slot;
    if (index >= callSlots_.size()) continue;
    CallSlot* s = &callSlots_[index];
    if (!s->inUse || s->generation != e.payload.generation) continue;
    const bool repeat = s->rate > 0;
    const std::function<void()> fn = repeat ? s->fn : std::move(s->fn);
    Component* owner = s->owner;
    if (repeat) {
      // Next due time follows the schedule, not the frame that ran it.
      queue.Push(std::max(e.due + s->rate, now + 1e-9), e.payload, now);  // at most once a frame
    } else {
      FreeCall(index);
    }
    if (fn) Guarded(*owner, "Delayed call", fn);
  }
}

}  // namespace platform
