#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {
namespace {

// Ends within this of their due time count as due, as for delayed calls.
constexpr double kEpsilon = 1e-5;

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
  void Stop() {
    if (!running_) return;
    running_ = false;
    engine_->RemoveSystem(system_.get());
  }
  Engine* engine_ = nullptr;
  std::unique_ptr<TweenSystem> system_;
  bool running_ = false;
};

Handle<TweenHost> g_host;

// Runs game code; a throw is logged and reported as false.
template <class F>
bool Try(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("Tween ") + what + " failed: unknown error");
  }
  return false;
}

// The fraction of the current pass; a pass due to end within kEpsilon counts
// as ended, so that whole numbers of frames land on pass boundaries.
double PassFraction(double elapsed, float invDuration, double& whole) {
  const double passes = elapsed * invDuration;
  whole = std::floor(passes + kEpsilon * invDuration);
  return std::max(passes - whole, 0.0);
}

int ValueSize(TweenKind kind) {
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
    case TweenKind::Scale: return 3;
    case TweenKind::GraphicColor:
    case TweenKind::MaterialColor: return 4;
    case TweenKind::Sequence:
    case TweenKind::Callback: return 0;
    default: return 1;
  }
}

void Store(float* out, const Vec3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
void Store(float* out, const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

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
  host.Make(*engine);
  g_host = &host;
  return host.system();
}

TweenSystem::TweenSystem(Engine& engine)
    : engine_(engine),
      scaledNow_(engine.timeAsDouble()),
      unscaledNow_(engine.unscaledTime()),
      lastFrame_(engine.frameCount()) {}

TweenSystem::~TweenSystem() = default;

// ---- slots and handles ----

TweenSystem::Slot* TweenSystem::SlotOf(const Tween& t) {
  if (t.serial_ == 0 || t.slot_ >= slots_.size()) return nullptr;
  Slot& s = slots_[t.slot_];
  return s.serial == t.serial_ ? &s : nullptr;
}
const TweenSystem::Slot* TweenSystem::SlotOf(const Tween& t) const {
  return const_cast<TweenSystem*>(this)->SlotOf(t);
}

TweenSystem::State* TweenSystem::StateOf(Slot& s) {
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
  slots_[t.slot_].material = material;
  return t;
}

Sequence TweenSystem::AddSequence() {
  State s;
  s.kind = TweenKind::Sequence;
  s.ease = Ease::Linear;
  const Tween t = NewTween(s);
  return Sequence(t.slot_, t.serial_);
}

// ---- handle operations ----

bool TweenSystem::Active(const Tween& t) const {
  const Slot* s = SlotOf(t);
  if (!s || s->ended) return false;
  return s->parent == kNone || !slots_[s->parent].ended;
}

namespace {
const char kMemberNote[] = "Tween setting ignored: the tween is in a sequence";
}

void TweenSystem::SetEase(const Tween& t, Ease ease) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  StateOf(*s)->ease = ease;
}

void TweenSystem::SetLoops(const Tween& t, int loops, LoopType type) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  st.loops = loops < 0 ? -1 : std::max(loops, 1);
  if (type == LoopType::PingPong)
    st.flags |= kPingPong;
  else
    st.flags &= ~kPingPong;
}

void TweenSystem::SetDelay(const Tween& t, float seconds) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  if (st.flags & kStarted) return Log::Warning("Tween delay ignored: the tween has begun");
  const float d = seconds > 0 ? seconds : 0;
  st.start += static_cast<double>(d) - s->delay;
  s->delay = d;
}

void TweenSystem::SetTimeKind(const Tween& t, TimeKind time) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  const bool unscaled = time == TimeKind::Unscaled;
  if (unscaled == static_cast<bool>(st.flags & kUnscaled)) return;
  if (st.flags & kStarted) return Log::Warning("Tween clock ignored: the tween has begun");
  // Same distance from now on the other clock.
  st.start = st.start - Now(!unscaled) + Now(unscaled);
  if (unscaled)
    st.flags |= kUnscaled;
  else
    st.flags &= ~kUnscaled;
}

void TweenSystem::SetTarget(const Tween& t, const void* target) {
  if (Slot* s = SlotOf(t)) s->key = target;
}

void TweenSystem::SetLink(const Tween& t, std::shared_ptr<const LifeToken> link) {
  Slot* s = SlotOf(t);
  if (!s || s->ended || !link) return;
  s->link = std::move(link);
  StateOf(*s)->flags |= kLinked;
}

void TweenSystem::SetFrom(const Tween& t, const float* value, int count) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  if (s->parent != kNone) return Log::Warning(kMemberNote);
  State& st = *StateOf(*s);
  if (count != ValueSize(st.kind)) {
    Log::Error("Tween From ignored: the value has " + std::to_string(count) +
               " parts, the tween moves " + std::to_string(ValueSize(st.kind)));
    return;
  }
  for (int i = 0; i < count; ++i) st.from[i] = value[i];
  st.flags |= kHasFrom;
  if (Alive(st, *s)) Write(st, *s, 0);
}

void TweenSystem::SetOnComplete(const Tween& t, std::function<void()> fn) {
  if (Slot* s = SlotOf(t); s && !s->ended) s->onComplete = std::move(fn);
}

void TweenSystem::SetOnUpdate(const Tween& t, std::function<void()> fn) {
  Slot* s = SlotOf(t);
  if (!s || s->ended) return;
  const bool has = static_cast<bool>(fn);
  s->onUpdate = std::move(fn);
  State& st = *StateOf(*s);
  if (has)
    st.flags |= kHasUpdate;
  else
    st.flags &= ~kHasUpdate;
}

void TweenSystem::Complete(const Tween& t) {
  if (Slot* s = SlotOf(t)) CompleteSlot(*s);
}

void TweenSystem::Kill(const Tween& t) {
  Slot* s = SlotOf(t);
  if (!s) return;
  Finish(s->parent != kNone ? slots_[s->parent] : *s, false);
}

float TweenSystem::Elapsed(const Tween& t) const {
  const Slot* s = SlotOf(t);
  if (!s) return 0;
  const State* st = StateOf(*s);
  if (!st || !(st->flags & kStarted)) return 0;
  double e = Now(st->flags & kUnscaled) - st->start;
  if (s->parent != kNone) {
    // A member's time is the sequence's, less where the member starts in it.
    const Slot& seqSlot = slots_[s->parent];
    const State& seq = *StateOf(seqSlot);
    e = Now(seq.flags & kUnscaled) - seq.start;
    for (const Member& m : seqSlot.members)
      if (m.slot == t.slot_) e -= m.at;
  }
  if (st->loops >= 0) e = std::min(e, static_cast<double>(st->duration) * st->loops);
  return static_cast<float>(std::max(e, 0.0));
}

float TweenSystem::Duration(const Tween& t) const {
  const Slot* s = SlotOf(t);
  const State* st = s ? StateOf(*s) : nullptr;
  return st ? st->duration : 0;
}

// ---- sequences ----

void TweenSystem::Insert(const Sequence& seq, float at, const Tween& member, bool advance) {
  Slot* ss = SlotOf(seq);
  Slot* ms = SlotOf(member);
  if (!ss || ss->ended || StateOf(*ss)->kind != TweenKind::Sequence) return;
  if (StateOf(*ss)->flags & kStarted) return Log::Error("Sequence has begun: nothing can be added");
  if (!ms || ms == ss || ms->ended || ms->parent != kNone || ms->dense == kNone) {
    return Log::Error("Tween not added to the sequence: it has ended or is in a sequence");
  }
  State& placed = *StateOf(*ms);
  if (placed.kind == TweenKind::Sequence) return Log::Error("A sequence cannot hold a sequence");
  if (placed.flags & kStarted) return Log::Error("Tween not added to the sequence: it has begun");
  State st = placed;
  placed.flags |= kRemoved;
  dirty_ = true;
  ms->dense = kNone;
  ms->parent = seq.slot_;
  st.flags &= ~kRemoved;
  ms->member = st;
  const float length = st.loops < 0 ? st.duration : st.duration * static_cast<float>(st.loops);
  const float begin = std::max(at, 0.0f) + ms->delay;
  ss->members.push_back({member.slot_, begin, length});
  State& sst = *StateOf(*ss);
  if (advance) ss->lastStart = std::max(at, 0.0f);
  sst.duration = std::max(sst.duration, begin + length);
  sst.invDuration = sst.duration > 0 ? 1.0f / sst.duration : 0;
}

void TweenSystem::Join(const Sequence& seq, const Tween& member) {
  if (Slot* ss = SlotOf(seq)) Insert(seq, ss->lastStart, member, false);
}

void TweenSystem::AppendInterval(const Sequence& seq, float seconds) {
  Slot* ss = SlotOf(seq);
  if (!ss || ss->ended || !(seconds > 0)) return;
  State& st = *StateOf(*ss);
  if (st.kind != TweenKind::Sequence || (st.flags & kStarted)) return;
  st.duration += seconds;
  st.invDuration = 1.0f / st.duration;
}

void TweenSystem::AppendCallback(const Sequence& seq, std::function<void()> fn) {
  Slot* ss = SlotOf(seq);
  if (!ss || ss->ended) return;
  State cb;
  cb.kind = TweenKind::Callback;
  const Tween t = NewTween(cb);
  slots_[t.slot_].onComplete = std::move(fn);
  Insert(seq, StateOf(*SlotOf(seq))->duration, t, false);
  // A refused callback (the sequence has begun) must not linger.
  if (Slot* s = SlotOf(t); s && s->parent == kNone) Finish(*s, false);
}

void TweenSystem::EvaluateSequence(Slot& seq, double position, int64_t pass, bool forward) {
  const uint64_t serial = seq.serial;
  std::vector<Member>& members = seq.members;  // fixed once the sequence has begun
  // Members not reached yet go back to their start values, latest first.
  for (size_t k = members.size(); k-- > 0;) {
    Slot& slot = slots_[members[k].slot];
    State& st = slot.member;
    if (position + kEpsilon >= members[k].at || st.kind == TweenKind::Callback) continue;
    if ((st.flags & kStarted) && !(st.flags & kRemoved) && Alive(st, slot)) Write(st, slot, 0);
  }
  for (size_t k = 0; k < members.size(); ++k) {
    if (seq.serial != serial || seq.ended) return;  // a callback ended the sequence
    Member& m = members[k];
    if (position + kEpsilon < m.at) continue;
    Slot& slot = slots_[m.slot];
    State& st = slot.member;
    const double local = std::clamp(position - m.at, 0.0, static_cast<double>(m.length));
    if (st.kind != TweenKind::Callback && !(st.flags & kRemoved)) {
      if (!(st.flags & kStarted) && !Begin(st, slot)) st.flags |= kRemoved;
      if ((st.flags & kRemoved) || !Alive(st, slot)) continue;  // its target is gone
      Evaluate(st, slot, local);
      if ((st.flags & kHasUpdate) && position <= m.at + m.length + kEpsilon) {
        auto fn = std::move(slot.onUpdate);
        Try("update callback", fn);
        if (!slot.onUpdate) slot.onUpdate = std::move(fn);
      }
    }
    if (forward && position + kEpsilon >= m.at + m.length && m.firedPass != pass) {
      m.firedPass = pass;
      if (slot.onComplete) {
        auto fn = slot.onComplete;  // may run again in a later pass
        Try("completion callback", fn);
      }
    }
  }
}

// ---- evaluation ----

bool TweenSystem::Alive(const State& s, const Slot& slot) const {
  if (s.life && !s.life->alive) return false;
  if ((s.flags & kLinked) && !slot.link->alive) return false;
  if (s.kind == TweenKind::MaterialColor) return !slot.material.expired();
  return true;
}

bool TweenSystem::Begin(State& s, Slot& slot) {
  if (!Alive(s, slot)) return false;
  if (!(s.flags & kHasFrom)) {
    Transform* t = static_cast<Transform*>(s.target);
    switch (s.kind) {
      case TweenKind::Position: Store(s.from, t->position()); break;
      case TweenKind::PositionX: s.from[0] = t->position().x; break;
      case TweenKind::PositionY: s.from[0] = t->position().y; break;
      case TweenKind::PositionZ: s.from[0] = t->position().z; break;
      case TweenKind::LocalPosition: Store(s.from, t->localPosition()); break;
      case TweenKind::LocalX: s.from[0] = t->localPosition().x; break;
      case TweenKind::LocalY: s.from[0] = t->localPosition().y; break;
      case TweenKind::LocalZ: s.from[0] = t->localPosition().z; break;
      case TweenKind::Rotation: Store(s.from, t->eulerAngles()); break;
      case TweenKind::LocalRotation: Store(s.from, t->localEulerAngles()); break;
      case TweenKind::Scale: Store(s.from, t->localScale()); break;
      case TweenKind::GraphicColor: Store(s.from, static_cast<Graphic*>(s.target)->color); break;
      case TweenKind::GraphicAlpha: s.from[0] = static_cast<Graphic*>(s.target)->color.a; break;
      case TweenKind::MaterialColor: Store(s.from, static_cast<Material*>(s.target)->color); break;
      case TweenKind::GroupAlpha: s.from[0] = static_cast<CanvasGroup*>(s.target)->alpha; break;
      case TweenKind::Float:
        if (!Try("getter", [&] { s.from[0] = slot.get ? slot.get() : 0.0f; })) return false;
        break;
      case TweenKind::Sequence:
      case TweenKind::Callback: break;
    }
  }
  if (s.kind == TweenKind::Rotation || s.kind == TweenKind::LocalRotation)
    for (int i = 0; i < 3; ++i) s.to[i] = s.from[i] + WrapAngle(s.to[i] - s.from[i]);
  s.flags |= kStarted;
  return true;
}

void TweenSystem::Write(State& s, Slot& slot, float k) {
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = s.from[i] + (s.to[i] - s.from[i]) * k;
  Transform* t = static_cast<Transform*>(s.target);
  switch (s.kind) {
    case TweenKind::Position: t->SetPosition({v[0], v[1], v[2]}); break;
    case TweenKind::PositionX: {
      Vec3 p = t->position();
      p.x = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::PositionY: {
      Vec3 p = t->position();
      p.y = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::PositionZ: {
      Vec3 p = t->position();
      p.z = v[0];
      t->SetPosition(p);
      break;
    }
    case TweenKind::LocalPosition: t->SetLocalPosition({v[0], v[1], v[2]}); break;
    case TweenKind::LocalX: {
      Vec3 p = t->localPosition();
      p.x = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::LocalY: {
      Vec3 p = t->localPosition();
      p.y = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::LocalZ: {
      Vec3 p = t->localPosition();
      p.z = v[0];
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::Rotation: t->SetRotation(Euler(v[0], v[1], v[2])); break;
    case TweenKind::LocalRotation: t->SetLocalRotation(Euler(v[0], v[1], v[2])); break;
    case TweenKind::Scale: t->SetLocalScale({v[0], v[1], v[2]}); break;
    case TweenKind::GraphicColor:
      static_cast<Graphic*>(s.target)->color = Color(v[0], v[1], v[2], v[3]);
      break;
    case TweenKind::GraphicAlpha: static_cast<Graphic*>(s.target)->color.a = v[0]; break;
    case TweenKind::MaterialColor:
      static_cast<Material*>(s.target)->color = Color(v[0], v[1], v[2], v[3]);
      break;
    case TweenKind::GroupAlpha: static_cast<CanvasGroup*>(s.target)->alpha = v[0]; break;
    case TweenKind::Float:
      if (slot.set && !Try("setter", [&] { slot.set(v[0]); }))
        Finish(slot.parent != kNone ? slots_[slot.parent] : slot, false);
      break;
    case TweenKind::Sequence:
    case TweenKind::Callback: break;
  }
}

void TweenSystem::WriteEnd(State& s) {
  Slot& slot = slots_[s.slot];
  const bool backward = (s.flags & kPingPong) && s.loops > 0 && ((s.loops - 1) & 1);
  Write(s, slot, backward ? 0.0f : 1.0f);
}

bool TweenSystem::Evaluate(State& s, Slot& slot, double elapsed) {
  if (s.invDuration == 0 || (s.loops >= 0 && elapsed >= static_cast<double>(s.duration) * s.loops - kEpsilon)) {
    WriteEnd(s);
    return true;
  }
  double whole;
  double u = PassFraction(elapsed, s.invDuration, whole);
  if ((s.flags & kPingPong) && (static_cast<int64_t>(whole) & 1)) u = 1 - u;
  Write(s, slot, EaseValue(s.ease, static_cast<float>(u)));
  return false;
}

// ---- the frame ----

void TweenSystem::FrameBegin() {
  const uint64_t frame = engine_.frameCount();
  const double scaled = engine_.timeAsDouble();
  double unscaled = unscaledNow_;
  // A service made earlier in this frame's FrameBegin already counts this frame.
  if (frame != lastFrame_) unscaled += engine_.unscaledDeltaTime();
  lastFrame_ = frame;
  scaledMoved_ = scaled > scaledNow_;
  unscaledMoved_ = unscaled > unscaledNow_;
  scaledNow_ = scaled;
  unscaledNow_ = unscaled;

  updating_ = true;
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    State& s = running_[i];
    if (s.flags & kRemoved) continue;
    const uint32_t index = s.slot;
    Slot& slot = slots_[index];
    if (!Alive(s, slot)) {
      Finish(slot, false);
      continue;
    }
    const bool unscaledClock = s.flags & kUnscaled;
    const double elapsed = Now(unscaledClock) - s.start;
    if (elapsed < 0) continue;  // in its delay
    if (s.flags & kStarted) {
      if (!(unscaledClock ? unscaledMoved_ : scaledMoved_)) continue;  // time stands still
    } else if (!Begin(s, slot)) {
      Finish(slot, false);
      continue;
    }
    bool done;
    if (s.kind == TweenKind::Sequence) {
      done = s.invDuration == 0 ||
             (s.loops >= 0 && elapsed >= static_cast<double>(s.duration) * s.loops - kEpsilon);
      int64_t pass;
      double u;
      if (done) {
        pass = s.loops > 0 ? s.loops - 1 : 0;
        u = 1;
      } else {
        double whole;
        u = PassFraction(elapsed, s.invDuration, whole);
        pass = static_cast<int64_t>(whole);
      }
      const bool pingPong = s.flags & kPingPong;
      const double duration = s.duration;
      const Ease ease = s.ease;
      if (pass != slot.pass) {
        // Close the pass left behind, so that its members end and report.
        const bool back = pingPong && (slot.pass & 1);
        EvaluateSequence(slot, back ? 0 : duration, slot.pass, !back);
        slot.pass = pass;
      }
      const bool forward = !(pingPong && (pass & 1));
      const double position = duration * EaseValue(ease, static_cast<float>(forward ? u : 1 - u));
      if (!slot.ended) EvaluateSequence(slot, position, pass, forward);
    } else {
      done = Evaluate(s, slot, elapsed);
    }
    if (slot.ended) continue;
    if ((s.flags & kHasUpdate) && elapsed > 0) {
      auto fn = std::move(slot.onUpdate);
      Try("update callback", fn);
      if (!slot.onUpdate) slot.onUpdate = std::move(fn);
    }
    if (done) Finish(slot, true);
  }
  updating_ = false;
  // Tweens made by callbacks during the pass start moving in the next frame.
  running_.insert(running_.end(), incoming_.begin(), incoming_.end());
  incoming_.clear();
  Compact();
}

void TweenSystem::Finish(Slot& slot, bool callback) {
  if (slot.ended || slot.serial == 0) return;
  slot.ended = true;
  if (State* s = StateOf(slot)) s->flags |= kRemoved;
  dirty_ = true;
  if (callback && slot.onComplete) {
    auto fn = std::move(slot.onComplete);
    Try("completion callback", fn);
  }
}

void TweenSystem::CompleteSlot(Slot& slot) {
  if (slot.ended || slot.serial == 0) return;
  if (slot.parent != kNone) return CompleteSlot(slots_[slot.parent]);
  State* s = StateOf(slot);
  if (!s) return;
  if (!(s->flags & kStarted) && !Begin(*s, slot)) return Finish(slot, false);
  if (!Alive(*s, slot)) return Finish(slot, false);
  if (s->kind == TweenKind::Sequence) {
    const int64_t pass = s->loops > 0 ? s->loops - 1 : 0;
    const bool forward = !((s->flags & kPingPong) && (pass & 1));
    const double duration = s->duration;
    // Members report their ends on the way to the sequence's end.
    EvaluateSequence(slot, duration, forward ? pass : pass - 1, true);
    if (!forward && !slot.ended) EvaluateSequence(slot, 0, pass, false);
  } else {
    WriteEnd(*s);
  }
  Finish(slot, true);
}

bool TweenSystem::Matches(const Slot& slot, const void* target) const {
  if (slot.key == target) return true;
  const State* s = StateOf(slot);
  if (!s || s->kind != TweenKind::Sequence) return false;
  for (const Member& m : slot.members)
    if (slots_[m.slot].key == target) return true;
  return false;
}

int TweenSystem::KillTarget(const void* target, bool complete) {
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
  if (s.serial == 0) return;
  for (const Member& m : s.members) FreeSlot(m.slot);
  s = Slot();
  freeSlots_.push_back(index);
}

}  // namespace platform
