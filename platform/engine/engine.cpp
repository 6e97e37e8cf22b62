// The engine: its current instance, objects and components, per-frame hooks
// and the frame itself. Destruction, scenes, routines and delayed calls have
// files of their own.

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"

#include <algorithm>
#include <cassert>

#include "platform/log/log.h"

namespace platform {
namespace {
// The newest living engine. Each engine remembers the one before it in State::previous, so engines
// nest like a stack.
Engine* g_current = nullptr;
}  // namespace

Engine::Engine() : s_(std::make_unique<State>()) {
  s_->previous = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Tear down as a program exit would: everything is disabled and destroyed.
  // Hooks may create objects meanwhile; those go too.
  for (int pass = 0; pass < 8; ++pass) {
    // Roots are gathered before any hook runs, because a hook that creates an object grows
    // objects_. Children are left out, as they go with their root. A further pass finds only what
    // the hooks of the earlier one left behind, and the loop ends as soon as there is nothing.
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].get();
      if (!o->destroyed_ && !o->destroying_ && !o->transform().parent()) roots.push_back(o);
    }
    if (roots.empty()) break;
    // Each phase covers all roots before the next begins, so every root is marked before the first
    // OnDisable, and every OnDisable comes before the first OnDestroy.
    for (GameObject* o : roots) MarkDestroying(*o);
    for (GameObject* o : roots) DisableForDestroy(*o);
    for (GameObject* o : roots) FinishDestroy(*o);
  }
  for (uint32_t i = 0; i < s_->routineSlots.size(); ++i)
    if (s_->routineSlots[i].inUse) FreeSlot(i);
  s_->listsDirty = true;
  FlushGraveyard();
  objects_.clear();
  // Services go after the objects, since component hooks may still use them. Each is moved out of
  // its slot first, so it stays alive until RemoveSystem has taken its pointer off the frame list,
  // and is freed at the end of the pass.
  while (!services_.empty()) {
    std::unique_ptr<EngineSystem> last = std::move(services_.back().system);
    services_.pop_back();
    RemoveSystem(last.get());
  }
  // An engine destroyed while a newer one is current leaves the current pointer alone.
  if (g_current == this) g_current = s_->previous;
}

// Needs a living engine; callers that may run without one use TryCurrent.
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
  // Appending keeps objects_ in creation order, which the lookups rely on. The reference stays
  // valid when the vector grows, because the vector holds pointers. The object is not awake yet:
  // both forms of CreateObject decide when that happens.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.scene_ = s_->buildingScene ? s_->buildingScene : s_->activeScene;
  return o;
}

GameObject& Engine::CreateObject(std::string name) {
  GameObject& o = NewObject(std::move(name));
  // Inside a builder the new object only joins the waiting list, and wakes with everything else
  // when the outermost builder ends.
  if (s_->constructionDepth > 0) {
    s_->constructing.push_back(&o);
  } else {
    o.woken_ = true;
    o.RefreshActive();
  }
  return o;
}

GameObject& Engine::CreateObject(std::string name, const std::function<void(GameObject&)>& build) {
  // Marks where this builder's objects begin in the shared list. A nested builder starts further
  // along, but its own wake call returns early, so the outermost one wakes its objects too.
  const size_t from = s_->constructing.size();
  ++s_->constructionDepth;
  GameObject& o = NewObject(std::move(name));
  s_->constructing.push_back(&o);
  try {
    if (build) build(o);
  } catch (...) {
    // A builder that throws does not undo its work: the objects made so far stay in the scene and
    // are woken like finished ones, then the exception goes on to the caller. The depth must drop
    // first, or WakeConstructed would do nothing.
    --s_->constructionDepth;
    WakeConstructed(from);
    throw;
  }
  --s_->constructionDepth;
  WakeConstructed(from);
  return o;
}

void Engine::WakeConstructed(size_t from) {
  if (s_->constructionDepth > 0) return;  // the outermost builder wakes everything
  // The batch is copied and cut from the shared list before anything wakes, because an Awake may
  // run a builder that uses the same list.
  std::vector<GameObject*> batch(s_->constructing.begin() + static_cast<std::ptrdiff_t>(from),
                                 s_->constructing.end());
  s_->constructing.resize(from);
  // All objects are marked before the first is refreshed, so hooks of an early object already find
  // the later ones marked. A hook may also destroy a later one, hence the check below.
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
  // Parent and pose are set inside the builder, so Awake already sees them. The pose comes after
  // BuildInto, so it wins over one the prefab gives its root.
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
  // On an inactive object the component is only stored, with awoken_ still false. On an active one
  // Awake runs now, and since it may disable or destroy the component or its object, all of that
  // is checked again before going live.
  if (owner.activeInHierarchy_) {
    ref.awoken_ = true;
    Guarded(ref, "Awake", [&] { ref.Awake(); });
    if (!ref.destroyed_ && !ref.destroying_ && ref.enabled_ && owner.activeInHierarchy_)
      SetLive(ref, true);
  }
}

// Moves a component in or out of the live state and delivers OnEnable or OnDisable. The flags and
// lists change before the hook runs, so a hook that switches the component again works from the
// new state. A component under destruction can still leave the live state but not enter it.
void Engine::SetLive(Component& c, bool live) {
  if (c.live_ == live) return;
  if (live && (c.destroying_ || c.destroyed_)) return;
  c.live_ = live;
  // Disabling does not take a component out of the start queue. If it is enabled again before its
  // Start, startQueued_ keeps it from being queued twice and it holds its first place.
  if (live && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    s_->pendingStart.push_back(&c);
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
  // Called after Start, so appending gives the order in which components started. A null in live
  // with the owner still set holds the place of a component that is disabled or asleep.
  for (int k = 0; k < Component::kHookCount; ++k) {
    if (c.hooksDropped_ & (1u << k) || c.hookIndex_[k] != Component::kNoIndex) continue;
    HookList& list = s_->hooks[k];
    c.hookIndex_[k] = static_cast<uint32_t>(list.live.size());
    list.live.push_back(c.runnable_ && !(c.hooksAsleep_ & (1u << k)) ? &c : nullptr);
    list.owner.push_back(&c);
  }
}

// Only the live entry changes; the index stays, so a component enabled again keeps its turn.
void Engine::SetHooksRunnable(Component& c, bool runnable) {
  for (int k = 0; k < Component::kHookCount; ++k)
    if (const uint32_t i = c.hookIndex_[k]; i != Component::kNoIndex)
      s_->hooks[k].live[i] = runnable && !(c.hooksAsleep_ & (1u << k)) ? &c : nullptr;
}

void Engine::SetHookAsleep(Component& c, int hook, bool asleep) {
  const auto bit = static_cast<uint8_t>(1u << hook);
  c.hooksAsleep_ = static_cast<uint8_t>(asleep ? c.hooksAsleep_ | bit : c.hooksAsleep_ & ~bit);
  // Before Start there is no entry, so only the bit is kept, and AddHooks reads it later.
  if (const uint32_t i = c.hookIndex_[hook]; i != Component::kNoIndex)
    s_->hooks[hook].live[i] = c.runnable_ && !asleep ? &c : nullptr;
}

void Engine::RemoveHooks(Component& c) {
  for (int k = 0; k < Component::kHookCount; ++k) {
    const uint32_t i = c.hookIndex_[k];
    if (i == Component::kNoIndex) continue;
    // Entries are cleared rather than erased, since erasing would shift the indices other
    // components hold. CompactHooks closes the gaps at the end of the frame.
    s_->hooks[k].live[i] = nullptr;
    s_->hooks[k].owner[i] = nullptr;
    ++s_->hooks[k].freed;
    s_->hooks[k].firstFreed = std::min<size_t>(s_->hooks[k].firstFreed, i);
    c.hookIndex_[k] = Component::kNoIndex;
  }
}

void Engine::DropHook(Component& c, int hook) {
  // Reached from the base hook: the component does not override it.
  c.hooksDropped_ |= static_cast<uint8_t>(1u << hook);
  // The bit set above also makes AddHooks pass over this hook if the component has no entry yet.
  const uint32_t i = c.hookIndex_[hook];
  if (i == Component::kNoIndex) return;
  s_->hooks[hook].live[i] = nullptr;
  s_->hooks[hook].owner[i] = nullptr;
  ++s_->hooks[hook].freed;
  s_->hooks[hook].firstFreed = std::min<size_t>(s_->hooks[hook].firstFreed, i);
  c.hookIndex_[hook] = Component::kNoIndex;
}

void Engine::CompactHooks() {
  for (int k = 0; k < Component::kHookCount; ++k) {
    HookList& list = s_->hooks[k];
    if (list.freed == 0) continue;
    // Entries before the first gap are already in place. With owners A, gap, B, gap, C the scan
    // starts at 1, moves B to 1 and C to 2, and cuts the list to 3, so the order is kept.
    size_t out = list.firstFreed;
    for (size_t i = out; i < list.owner.size(); ++i) {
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
    list.firstFreed = SIZE_MAX;
  }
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
  // Destroyed objects can stay in objects_ until they are freed, so the size of the vector would
  // count too many. Inactive objects count.
  return static_cast<size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed_; }));
}

// ---------------------------------------------------------------- frame

void Engine::AddSystem(EngineSystem* system) { s_->systems.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(s_->systems, system); }

void Engine::RunStarts() {
  if (s_->pendingStart.empty()) return;
  std::vector<Component*> batch;
  // Swapping empties the queue first, so a component that goes live during a Start waits for the
  // next frame.
  batch.swap(s_->pendingStart);
  for (Component* c : batch) {
    c->startQueued_ = false;
    // Not live any more: it is queued again when it next becomes live.
    if (c->destroyed_ || c->destroying_ || c->started_ || !c->live_) continue;
    // Set before Start runs, so that switching the component off and on inside Start does not
    // queue it again.
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
    if (c->destroyed_ || c->destroying_) continue;
    // Start may have disabled the component. It still gets its entries, but they stay null until
    // it is enabled.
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
  s_->nextFrameDue.insert(s_->nextFrameDue.end(), s_->nextFrame.begin(), s_->nextFrame.end());
  s_->nextFrame.clear();

  // Looping by index lets a system be added during the loop, as Service does on first use; it is
  // then reached in the same pass.
  for (size_t i = 0; i < s_->systems.size(); ++i) s_->systems[i]->FrameBegin();
  RunStarts();

  // Physics: fixed steps from an accumulator of scaled time.
  s_->accumulator += std::min(deltaTime_, maximumDeltaTime_);
  // At a step of 0.02, a frame of 0.05 on an empty accumulator takes two steps and leaves about
  // 0.01 for later frames. The small tolerance keeps rounding from delaying a step that is just
  // due. A step of zero or less would never drain the accumulator, so it runs no physics.
  while (fixedDeltaTime_ > 0 && s_->accumulator + 1e-9 >= fixedDeltaTime_) {
    s_->accumulator -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    RunHook(Component::kFixedHook, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < s_->systems.size(); ++i) s_->systems[i]->PhysicsStep(fixedDeltaTime_);
    if (!s_->afterPhysics.empty()) RunList(s_->afterPhysics);
    inFixedStep_ = false;
  }

  RunHook(Component::kUpdateHook, "Update", [](Component* c) { c->Update(); });

  {
    // Calls scheduled by calls run in a later frame, whatever their delay.
    const uint64_t scaledCut = s_->scaledCalls.nextSeq(), unscaledCut = s_->unscaledCalls.nextSeq();
    // Both cutoffs are taken before either queue runs, so a scaled call that schedules an unscaled
    // one does not see it run in this step.
    RunCalls(s_->scaledCalls, time_, scaledCut);
    RunCalls(s_->unscaledCalls, unscaledTime_, unscaledCut);
  }
  RunRoutines();

  RunHook(Component::kLateHook, "LateUpdate", [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < s_->systems.size(); ++i) s_->systems[i]->AfterLateUpdate();
  if (!s_->endOfFrame.empty()) RunList(s_->endOfFrame);

  // Destruction point.
  QueueDueDestroys();
  ApplyPendingDestroys();
  if (!s_->pendingLoads.empty()) {
    ApplyPendingLoads();
    ApplyPendingDestroys();
  }
  for (size_t i = 0; i < s_->systems.size(); ++i) s_->systems[i]->FrameEnd();
  FlushGraveyard();
  // Compacting changes hook indices, so it waits until the frame's hook passes are over. It is
  // skipped when none of the three lists has a gap.
  if (s_->hooks[0].freed | s_->hooks[1].freed | s_->hooks[2].freed) CompactHooks();
  inFrame_ = false;
}

void Engine::RunFrames(int frames, float dt) {
  // Quit is checked between frames: the frame that asks for it is completed, and if it was asked
  // for earlier no frame runs.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

}  // namespace platform
