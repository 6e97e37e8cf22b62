#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/log/log.h"

namespace platform {
namespace {
Engine* g_current = nullptr;

// Frame times are sums of floats: a wait that is a whole number of frames
// must not miss its frame by a rounding error.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
  // Tear down as a program exit would: everything is disabled and destroyed.
  // Hooks may create objects meanwhile; those go too.
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].get();
      if (!o->destroyed_ && !o->destroying_ && !o->transform().parent()) roots.push_back(o);
    }
    if (roots.empty()) break;
    for (GameObject* o : roots) MarkDestroying(*o);
    for (GameObject* o : roots) DisableForDestroy(*o);
    for (GameObject* o : roots) FinishDestroy(*o);
  }
  for (uint32_t i = 0; i < routineSlots_.size(); ++i)
    if (routineSlots_[i].inUse) FreeSlot(i);
  listsDirty_ = true;
  FlushGraveyard();
  objects_.clear();
  while (!services_.empty()) {
    std::unique_ptr<EngineSystem> last = std::move(services_.back().system);
    services_.pop_back();
    RemoveSystem(last.get());
  }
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
  if (owner.destroying_ || owner.destroyed_) {
    ref.destroying_ = true;  // never wakes; freed with its object
    return;
  }
  if (owner.activeInHierarchy_) {
    ref.awoken_ = true;
    Guarded(ref, "Awake", [&] { ref.Awake(); });
    if (!ref.destroyed_ && !ref.destroying_ && ref.enabled_ && owner.activeInHierarchy_)
      SetLive(ref, true);
  }
}

void Engine::SetLive(Component& c, bool live) {
  if (c.live_ == live) return;
  if (live && (c.destroying_ || c.destroyed_)) return;
  c.live_ = live;
  if (live && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
  const bool runnable = live && c.started_;
  if (runnable != c.runnable_) {
    c.runnable_ = runnable;
    SetHooksRunnable(c, runnable);
  }
  if (live) {
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else {
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// ---------------------------------------------------------------- per-frame hooks

void Engine::AddHooks(Component& c) {
  for (int k = 0; k < Component::kHookCount; ++k) {
    if (c.hooksDropped_ & (1u << k) || c.hookIndex_[k] != Component::kNoIndex) continue;
    HookList& list = hooks_[k];
    c.hookIndex_[k] = static_cast<uint32_t>(list.live.size());
    list.live.push_back(c.runnable_ ? &c : nullptr);
    list.owner.push_back(&c);
  }
}

void Engine::SetHooksRunnable(Component& c, bool runnable) {
  for (int k = 0; k < Component::kHookCount; ++k)
    if (const uint32_t i = c.hookIndex_[k]; i != Component::kNoIndex)
      hooks_[k].live[i] = runnable ? &c : nullptr;
}

void Engine::RemoveHooks(Component& c) {
  for (int k = 0; k < Component::kHookCount; ++k) {
    const uint32_t i = c.hookIndex_[k];
    if (i == Component::kNoIndex) continue;
    hooks_[k].live[i] = nullptr;
    hooks_[k].owner[i] = nullptr;
    ++hooks_[k].freed;
    c.hookIndex_[k] = Component::kNoIndex;
  }
}

void Engine::DropHook(Component& c, int hook) {
  // Reached from the base hook: the component does not override it.
  c.hooksDropped_ |= static_cast<uint8_t>(1u << hook);
  const uint32_t i = c.hookIndex_[hook];
  if (i == Component::kNoIndex) return;
  hooks_[hook].live[i] = nullptr;
  hooks_[hook].owner[i] = nullptr;
  ++hooks_[hook].freed;
  c.hookIndex_[hook] = Component::kNoIndex;
}

void Engine::CompactHooks() {
  for (int k = 0; k < Component::kHookCount; ++k) {
    HookList& list = hooks_[k];
    if (list.freed == 0) continue;
    size_t out = 0;
    for (size_t i = 0; i < list.owner.size(); ++i) {
      Component* c = list.owner[i];
      if (!c) continue;
      list.owner[out] = c;
      list.live[out] = list.live[i];
      c->hookIndex_[k] = static_cast<uint32_t>(out);
      ++out;
    }
    list.owner.resize(out);
    list.live.resize(out);
    list.freed = 0;
  }
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(GameObject& object, float delay) {
  if (object.destroyed_ || object.destroying_) return;
  if (delay > 0) {
    delayedDestroys_.Push(time_ + delay, PendingDestroy{Handle<GameObject>(object), {}}, time_);
    return;
  }
  object.destroyRequested_ = true;
  pendingDestroys_.push_back({Handle<GameObject>(object), {}});
  if (!inFrame_) ApplyPendingDestroys();
}

void Engine::Destroy(Component& component, float delay) {
  if (component.destroyed_ || component.destroying_) return;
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

void Engine::QueueDueDestroys() {
  delayedDestroys_.Advance(time_);
  detail::TimerQueue<PendingDestroy>::Entry d;
  while (delayedDestroys_.PopDue(time_ + kTimeEpsilon, d)) {
    if (d.payload.object) d.payload.object->destroyRequested_ = true;
    pendingDestroys_.push_back(d.payload);
  }
}

void Engine::MarkDestroying(GameObject& object) {
  object.destroying_ = true;
  object.destroyRequested_ = true;
  for (auto& c : object.components_) c->destroying_ = true;
  for (Transform* child : object.transform_.children()) MarkDestroying(child->gameObject());
}

void Engine::DisableForDestroy(GameObject& object) {
  // Index loops: a hook may add components or children meanwhile.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroying_ = true;
    SetLive(c, false);
    StopRoutinesOf(c);
    CancelCalls(c, nullptr);
  }
  const std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) {
    MarkDestroying(child->gameObject());
    DisableForDestroy(child->gameObject());
  }
}

void Engine::FinishDestroy(Component& c) {
  if (c.destroyed_) return;
  c.destroying_ = true;
  // A hook may have started something since the disable pass.
  StopRoutinesOf(c);
  CancelCalls(c, nullptr);
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  StopRoutinesOf(c);
  CancelCalls(c, nullptr);
  c.destroyed_ = true;
  c.live_ = c.runnable_ = false;
  RemoveHooks(c);
  c.MarkDead();
  listsDirty_ = true;
}

void Engine::FinishDestroy(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  object.activeInHierarchy_ = false;
  for (size_t i = 0; i < object.components_.size(); ++i) FinishDestroy(*object.components_[i]);
  const std::vector<Transform*> children = object.transform_.children();
  for (Transform* child : children) {
    MarkDestroying(child->gameObject());
    FinishDestroy(child->gameObject());
  }
  object.MarkDead();
  listsDirty_ = true;
}

void Engine::ApplyDestroy(GameObject& object) {
  if (object.destroyed_ || object.destroying_) return;
  MarkDestroying(object);
  DisableForDestroy(object);
  FinishDestroy(object);
  object.transform_.DetachFromParent();
}

void Engine::ApplyDestroy(Component& c) {
  if (c.destroyed_ || c.destroying_) return;
  c.destroying_ = true;
  SetLive(c, false);
  StopRoutinesOf(c);
  CancelCalls(c, nullptr);
  FinishDestroy(c);
}

void Engine::FlushGraveyard() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  CompactHooks();
  // Objects and components are freed together: destroyed children of a
  // destroyed parent still point at each other until then.
  std::vector<std::unique_ptr<Component>> deadComponents;
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  for (auto& o : objects_) {
    if (o->destroyed_) {
      deadObjects.push_back(std::move(o));
      continue;
    }
    auto& comps = o->components_;
    bool any = false;
    for (auto& c : comps)
      if (c->destroyed_) {
        deadComponents.push_back(std::move(c));
        any = true;
      }
    if (any) std::erase(comps, nullptr);
  }
  std::erase(objects_, nullptr);
  deadComponents.clear();
  deadObjects.clear();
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
  const SceneBuilder builder = it->second;  // a handler may register scenes meanwhile
  if (mode == LoadSceneMode::Single) {
    // OnDisable of every unloaded object, then OnDestroy of every one. Objects
    // their hooks create belong to the old scenes and go as well.
    for (int pass = 0; pass < 8; ++pass) {
      std::vector<GameObject*> doomed;
      for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->destroyed_ && !o->destroying_ && !o->transform().parent() &&
            o->scene_ != kDontDestroyOnLoadScene)
          doomed.push_back(o);
      }
      if (doomed.empty()) break;
      for (GameObject* o : doomed) MarkDestroying(*o);
      for (GameObject* o : doomed) DisableForDestroy(*o);
      for (GameObject* o : doomed) FinishDestroy(*o);
    }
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
    builder(*this);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' failed to build: " + e.what());
  } catch (...) {
    Log::Error("Scene '" + name + "' failed to build: unknown error");
  }
  --constructionDepth_;
  buildingScene_ = before;
  WakeConstructed(from);
  if (op) op->done_ = true;
  sceneLoaded.RaiseGuarded(
      [&](const char* what) {
        Log::Error("A scene-loaded handler failed after loading '" + name + "': " + what);
      },
      scene, mode);
}

// ---------------------------------------------------------------- frame

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    c->startQueued_ = false;
    // Not live any more: it is queued again when it next becomes live.
    if (c->destroyed_ || c->destroying_ || c->started_ || !c->live_) continue;
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
    if (c->destroyed_ || c->destroying_) continue;
    c->runnable_ = c->live_;
    AddHooks(*c);
  }
}

void Engine::Step(float dt) {
  if (inFrame_) {
    Log::Error("Engine::Step called inside a frame; ignored");
    return;
  }
  if (!(dt > 0)) dt = 0;  // negative or NaN
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  deltaTime_ = dt * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;
  // Next-frame waits awaited before this frame resume in its routine step.
  nextFrameDue_.insert(nextFrameDue_.end(), nextFrame_.begin(), nextFrame_.end());
  nextFrame_.clear();

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameBegin();
  RunStarts();

  // Physics: fixed steps from an accumulator of scaled time.
  accumulator_ += std::min(deltaTime_, maximumDeltaTime_);
  while (fixedDeltaTime_ > 0 && accumulator_ + 1e-9 >= fixedDeltaTime_) {
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    RunHook(Component::kFixedHook, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(fixedDeltaTime_);
    if (!afterPhysics_.empty()) RunList(afterPhysics_);
    inFixedStep_ = false;
  }

  RunHook(Component::kUpdateHook, "Update", [](Component* c) { c->Update(); });

  {
    // Calls scheduled by calls run in a later frame, whatever their delay.
    const uint64_t scaledCut = scaledCalls_.nextSeq(), unscaledCut = unscaledCalls_.nextSeq();
    RunCalls(scaledCalls_, time_, scaledCut);
    RunCalls(unscaledCalls_, unscaledTime_, unscaledCut);
  }
  RunRoutines();

  RunHook(Component::kLateHook, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();
  if (!endOfFrame_.empty()) RunList(endOfFrame_);

  // Destruction point.
  QueueDueDestroys();
  ApplyPendingDestroys();
  if (!pendingLoads_.empty()) {
    ApplyPendingLoads();
    ApplyPendingDestroys();
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameEnd();
  FlushGraveyard();
  if (hooks_[0].freed | hooks_[1].freed | hooks_[2].freed) CompactHooks();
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
  if (owner.destroyed_ || owner.destroying_ || !owner.gameObject().activeInHierarchy()) {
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
  s.ownerPos = static_cast<uint32_t>(owner.routines_.size());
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
  const uint32_t pos = s.ownerPos;
  s.inUse = false;
  s.stopRequested = false;
  s.waiting = {};
  s.owner = nullptr;
  ++s.generation;
  --liveRoutines_;
  freeRoutineSlots_.push_back(index);
  if (owner) {
    // Swap-remove from the owner's list, keeping the moved slot's position.
    auto& list = owner->routines_;
    if (pos < list.size() && list[pos] == index) {
      list[pos] = list.back();
      routineSlots_[list[pos]].ownerPos = pos;
      list.pop_back();
    }
  }
  // Destroys nested routines too; their destructors may call back into the
  // engine, but this slot is already free.
  if (root) root.destroy();
}

void Engine::StopRoutine(RoutineHandle h) {
  if (SlotOf(h)) FreeSlot(h.slot);
}

void Engine::StopRoutinesOf(Component& c) {
  if (c.routines_.empty()) return;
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
  // Routines that wait again go back on `list` for a later turn. Not
  // re-entrant: batch_ is shared, and routine steps never nest.
  batch_.clear();
  batch_.swap(list);
  for (size_t i = 0; i < batch_.size(); ++i) ResumeSlot(batch_[i]);
  batch_.clear();
}

void Engine::PushScaledWait(RoutineHandle h, float seconds) {
  scaledWaits_.Push(time_ + static_cast<double>(seconds), h, time_);
}

void Engine::PushUnscaledWait(RoutineHandle h, float seconds) {
  unscaledWaits_.Push(unscaledTime_ + static_cast<double>(seconds), h, unscaledTime_);
}

void Engine::RunTimedWaits(detail::TimerQueue<RoutineHandle>& queue, double now,
                           uint64_t cutoff) {
  // Waits begun during this routine step (seq >= cutoff) wait for a later one.
  if (queue.empty()) return;
  queue.Advance(now + kTimeEpsilon);
  detail::TimerQueue<RoutineHandle>::Entry e;
  while (queue.PopDue(now + kTimeEpsilon, e)) {
    if (e.seq >= cutoff) {
      deferredWaits_.push_back(e);
      continue;
    }
    ResumeSlot(e.payload);
  }
  for (auto& d : deferredWaits_) queue.Push(d.due, d.payload, now);
  deferredWaits_.clear();
}

void Engine::RunRoutines() {
  const uint64_t scaledCut = scaledWaits_.nextSeq(), unscaledCut = unscaledWaits_.nextSeq();
  if (!nextFrameDue_.empty()) {
    // Swap out first: a resumed routine that waits a frame again goes to nextFrame_.
    std::vector<RoutineHandle> due;
    due.swap(nextFrameDue_);
    for (const RoutineHandle& h : due) ResumeSlot(h);
    due.clear();
    if (nextFrameDue_.empty()) nextFrameDue_.swap(due);  // keep the capacity
  }

  RunTimedWaits(scaledWaits_, time_, scaledCut);
  RunTimedWaits(unscaledWaits_, unscaledTime_, unscaledCut);

  if (!conditions_.empty()) {
    conditionBatch_.clear();
    conditionBatch_.swap(conditions_);
    std::vector<Condition> batch;
    batch.swap(conditionBatch_);
    for (auto& c : batch) {
      if (!SlotOf(c.routine)) continue;
      bool ready = false;
      try {
        ready = c.condition();
      } catch (const std::exception& ex) {
        Log::Error(std::string("Routine wait condition failed: ") + ex.what());
        StopRoutine(c.routine);
        continue;
      } catch (...) {
        Log::Error("Routine wait condition failed: unknown error");
        StopRoutine(c.routine);
        continue;
      }
      if (ready) {
        ResumeSlot(c.routine);
      } else {
        conditions_.push_back(std::move(c));
      }
    }
    batch.clear();
    conditionBatch_.swap(batch);  // keep the capacity
  }
  if (!woken_.empty()) RunList(woken_);
}

// ---------------------------------------------------------------- delayed calls

void Engine::ScheduleCall(Component& owner, const MethodKey& key, void* self,
                          detail::CallThunk thunk, float delay, float rate, TimeKind time) {
  if (owner.destroyed_ || owner.destroying_ || !owner.gameObject().activeInHierarchy()) {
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
  s.self = self;
  s.thunk = thunk;
  s.key = key;
  s.rate = rate;
  s.time = time;
  s.inUse = true;
  s.ownerPos = static_cast<uint32_t>(owner.calls_.size());
  owner.calls_.push_back(index);
  ++liveCalls_;
  const double now = time == TimeKind::Scaled ? time_ : unscaledTime_;
  auto& queue = time == TimeKind::Scaled ? scaledCalls_ : unscaledCalls_;
  queue.Push(now + std::max(0.0f, delay), CallRef{index, s.generation}, now);
}

void Engine::FreeCall(uint32_t index) {
  CallSlot& s = callSlots_[index];
  if (!s.inUse) return;
  if (Component* owner = s.owner) {
    auto& list = owner->calls_;
    const uint32_t pos = s.ownerPos;
    if (pos < list.size() && list[pos] == index) {
      list[pos] = list.back();
      callSlots_[list[pos]].ownerPos = pos;
      list.pop_back();
    }
  }
  s.inUse = false;
  s.owner = nullptr;
  s.self = nullptr;
  s.thunk = nullptr;
  ++s.generation;
  --liveCalls_;
  freeCallSlots_.push_back(index);
}

void Engine::CancelCalls(Component& owner, const MethodKey* key) {
  if (owner.calls_.empty()) return;
  const std::vector<uint32_t> calls = owner.calls_;
  for (uint32_t index : calls)
    if (!key || callSlots_[index].key == *key) FreeCall(index);
}

bool Engine::HasCalls(const Component& owner, const MethodKey* key) const {
  for (uint32_t index : owner.calls_)
    if (!key || callSlots_[index].key == *key) return true;
  return false;
}

void Engine::RunCalls(detail::TimerQueue<CallRef>& queue, double now, uint64_t cutoff) {
  if (queue.empty()) return;
  queue.Advance(now + kTimeEpsilon);
  detail::TimerQueue<CallRef>::Entry e;
  while (queue.PopDue(now + kTimeEpsilon, e)) {
    if (e.seq >= cutoff) {
      deferredCalls_.push_back(e);
      continue;
    }
    const uint32_t index = e.payload.slot;
    if (index >= callSlots_.size()) continue;
    CallSlot& s = callSlots_[index];
    if (!s.inUse || s.generation != e.payload.generation) continue;  // cancelled
    Component* owner = s.owner;
    void* self = s.self;
    const detail::CallThunk thunk = s.thunk;
    const MethodKey key = s.key;
    if (s.rate > 0) {
      // The next due time follows the schedule, not the frame that ran it;
      // one that is already due waits for the next frame (seq >= cutoff).
      queue.Push(e.due + s.rate, e.payload, now);
    } else {
      FreeCall(index);
    }
    Guarded(*owner, "Delayed call", [&] { thunk(self, key); });
  }
  for (auto& d : deferredCalls_) queue.Push(d.due, d.payload, now);
  deferredCalls_.clear();
}

}  // namespace platform
