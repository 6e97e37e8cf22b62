/*
 * Finds or makes the engine's tween service and keeps the records that tween handles refer to.
 * NewTween gives a tween a slot with a fresh serial and puts its state in running_, or in
 * incoming_ during a pass; SlotOf and StateOf lead from a handle back to both. Ended or moved
 * tweens stay in the arrays, flagged, until Compact closes the gaps, corrects the slots' indices
 * and frees the slots no longer needed. Freeing clears the serial, so old handles stop matching.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/tween/tween_detail.h"

namespace platform {
namespace {

using tween_detail::Store;
using tween_detail::ValueSize;

// Shared by successive services, so a handle left from an earlier engine cannot match a slot of a
// later one. It is raised before use, which keeps 0 for empty handles and free slots.
uint64_t g_serial = 0;

// Owns the engine's tween service, so that it lives and dies with the engine
// (its hidden object survives scene loads and goes at teardown).
class TweenHost final : public Component {
 public:
  ~TweenHost() override { Stop(); }
  void Make(Engine& engine) {
    engine_ = &engine;
    system_ = std::make_unique<TweenSystem>(engine);
    engine.AddSystem(system_.get());
    running_ = true;
  }
  // None once stopped: the next tween makes a new service.
  TweenSystem* system() const { return running_ ? system_.get() : nullptr; }

 private:
  // The service itself goes with the host's memory, at the end of the frame:
  // the host may be destroyed from inside one of its callbacks.
  void OnDestroy() override { Stop(); }
  // Reached from both OnDestroy and the destructor; running_ makes the second call do nothing.
  void Stop() {
    if (!running_) return;
    running_ = false;
    engine_->RemoveSystem(system_.get());
  }
  Engine* engine_ = nullptr;
  std::unique_ptr<TweenSystem> system_;
  bool running_ = false;
};

// A shortcut past the object search; Existing checks that it still belongs to the current engine
// and has not stopped.
Handle<TweenHost> g_host;

}  // namespace

// ---- service lookup ----

TweenSystem* TweenSystem::Existing() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  if (TweenHost* h = g_host.get(); h && &h->engine() == engine && h->system()) return h->system();
  for (TweenHost* h : engine->FindObjectsOfType<TweenHost>(true))
    if (h->system()) {
      g_host = h;
      return h->system();
    }
  return nullptr;
}

TweenSystem* TweenSystem::ForCurrentEngine() {
  if (TweenSystem* s = Existing()) return s;
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    Log::Error("Tween not made: there is no engine");
    return nullptr;
  }
  GameObject& object = engine->CreateObject("Tweens");
  engine->DontDestroyOnLoad(object);
  TweenHost& host = object.AddComponent<TweenHost>();
  // Until Make has run, system() returns none and Existing would pass over this host.
  host.Make(*engine);
  g_host = &host;
  return host.system();
}

// The clocks are read here because a tween can be made before the first FrameBegin, and its start
// time comes from them.
TweenSystem::TweenSystem(Engine& engine)
    : engine_(engine),
      scaledNow_(engine.timeAsDouble()),
      unscaledNow_(engine.unscaledTime()),
      lastFrame_(engine.frameCount()) {}

TweenSystem::~TweenSystem() = default;
// ---- slots and handles ----

TweenSystem::Slot* TweenSystem::SlotOf(const Tween& t) {
  // Serial 0 must be refused first, or an empty handle would match a free slot. The range check
  // covers handles from a service that had more slots.
  if (t.serial_ == 0 || t.slot_ >= slots_.size()) return nullptr;
  Slot& s = slots_[t.slot_];
  return s.serial == t.serial_ ? &s : nullptr;
}
const TweenSystem::Slot* TweenSystem::SlotOf(const Tween& t) const {
  return const_cast<TweenSystem*>(this)->SlotOf(t);
}

TweenSystem::State* TweenSystem::StateOf(Slot& s) {
  // Indices run on from running_ into incoming_: with 10 running, dense 12 is incoming_[2]. The
  // pointer holds only until NewTween or Compact, which can move the arrays.
  if (s.dense != kNone)
    return s.dense < running_.size() ? &running_[s.dense] : &incoming_[s.dense - running_.size()];
  if (s.parent != kNone) return &s.member;
  return nullptr;
}
const TweenSystem::State* TweenSystem::StateOf(const Slot& s) const {
  return const_cast<TweenSystem*>(this)->StateOf(const_cast<Slot&>(s));
}

Tween TweenSystem::NewTween(State state) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.serial = ++g_serial;
  // Taken before the push below, so it is the index the state is about to get.
  slot.dense = static_cast<uint32_t>(running_.size() + incoming_.size());
  state.slot = index;
  state.start = Now(state.flags & kUnscaled);
  // During the frame's pass running_ must not move; new tweens wait aside.
  if (updating_)
    incoming_.push_back(state);
  else
    running_.push_back(state);
  return Tween(index, slot.serial);
}

Tween TweenSystem::Add(TweenKind kind, void* target, std::shared_ptr<const LifeToken> life,
                       const void* key, const float* to, float duration) {
  State s;
  s.kind = kind;
  s.target = target;
  s.life = life.get();
  s.duration = duration > 0 ? duration : 0;  // also NaN
  s.invDuration = s.duration > 0 ? 1.0f / s.duration : 0;
  for (int i = 0; i < ValueSize(kind); ++i) s.to[i] = to[i];
  const Tween t = NewTween(s);
  Slot& slot = slots_[t.slot_];
  // The state holds a bare pointer to the token; this shared pointer keeps that address valid.
  slot.keep = std::move(life);
  slot.key = key;
  return t;
}

Tween TweenSystem::AddFloat(std::function<float()> get, std::function<void(float)> set,
                            std::shared_ptr<const LifeToken> life, const void* key, float to,
                            float duration) {
  const Tween t = Add(TweenKind::Float, nullptr, std::move(life), key, &to, duration);
  Slot& slot = slots_[t.slot_];
  slot.get = std::move(get);
  slot.set = std::move(set);
  return t;
}

Tween TweenSystem::AddMaterial(const MaterialPtr& material, const Color& to, float duration) {
  float v[4];
  Store(v, to);
  const Tween t = Add(TweenKind::MaterialColor, material.get(), nullptr, material.get(), v, duration);
  // There is no life token here. The slot's weak pointer remembers the material without keeping it
  // alive.
  slots_[t.slot_].material = material;
  return t;
}

Sequence TweenSystem::AddSequence() {
  State s;
  s.kind = TweenKind::Sequence;
  // Members have their own easing; the default ease would bend the time of the whole sequence as
  // well.
  s.ease = Ease::Linear;
  const Tween t = NewTween(s);
  return Sequence(t.slot_, t.serial_);
}

// ---- targets ----

bool TweenSystem::Matches(const Slot& slot, const void* target) const {
  if (slot.key == target) return true;
  const State* s = StateOf(slot);
  if (!s || s->kind != TweenKind::Sequence) return false;
  // One matching member is enough, so killing by target ends the whole sequence, including members
  // that move other objects.
  for (const Member& m : slot.members)
    if (slots_[m.slot].key == target) return true;
  return false;
}

int TweenSystem::KillTarget(const void* target, bool complete) {
  // Null is the key of sequences and of tweens made without a link, so it would otherwise match
  // unrelated tweens.
  if (!target) return 0;
  // Collected first: completion callbacks may add or end tweens.
  std::vector<uint32_t> matched;
  for (const auto* list : {&running_, &incoming_})
    for (const State& s : *list)
      if (!(s.flags & kRemoved) && Matches(slots_[s.slot], target)) matched.push_back(s.slot);
  // Each counts, also when a callback of an earlier one ended it first.
  for (uint32_t index : matched) {
    Slot& slot = slots_[index];
    if (complete)
      CompleteSlot(slot);
    else
      Finish(slot, false);
  }
  return static_cast<int>(matched.size());
}

// Unlike RunningCount, leaves out tweens whose target is gone but which are not flagged yet. In
// both, a sequence counts as one, since its members' old entries are flagged.
int TweenSystem::CountTarget(const void* target) const {
  int count = 0;
  for (const auto* list : {&running_, &incoming_})
    for (const State& s : *list)
      if (!(s.flags & kRemoved) && Alive(s, slots_[s.slot]) && Matches(slots_[s.slot], target))
        ++count;
  return count;
}

int TweenSystem::RunningCount() const {
  int count = 0;
  for (const auto* list : {&running_, &incoming_})
    for (const State& s : *list)
      if (!(s.flags & kRemoved)) ++count;
  return count;
}

// Keeps creation order, on which the last write to a value depends. With B removed from A, B, C, C
// moves from 2 to 1 and its slot's dense follows. incoming_ must be empty by now: its indices
// count from the size of running_, which shrinks here.
void TweenSystem::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  size_t w = 0;
  for (size_t r = 0; r < running_.size(); ++r) {
    const uint32_t index = running_[r].slot;
    if (running_[r].flags & kRemoved) {
      // A tween moved into a sequence lives on there.
      if (slots_[index].parent == kNone) FreeSlot(index);
      continue;
    }
    if (w != r) running_[w] = running_[r];
    slots_[index].dense = static_cast<uint32_t>(w);
    ++w;
  }
  running_.resize(w);
}

void TweenSystem::FreeSlot(uint32_t index) {
  Slot& s = slots_[index];
  // A slot freed twice would stand twice in freeSlots_ and be given to two tweens.
  if (s.serial == 0) return;
  // Members have no entry of their own in the array, so they are freed with their sequence. This
  // goes one level deep, as a sequence cannot hold another.
  for (const Member& m : s.members) FreeSlot(m.slot);
  s = Slot();
  freeSlots_.push_back(index);
}
}  // namespace platform
