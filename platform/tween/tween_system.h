#pragma once
// The per-engine tween service behind tween.h (private to platform/tween).
//
// Running tweens sit in one contiguous array in creation order, so that a
// later tween of the same value writes last; the per-frame pass is a loop
// over it with a switch on the kind of value, no allocation and no virtual
// call per tween. Handles name a slot plus a serial; slots live in a deque
// (stable addresses), so a callback can make tweens while it runs. Ended
// tweens are only flagged during a pass; the array is compacted and their
// slots freed after it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace platform {

enum class TweenKind : uint8_t {
  Position, PositionX, PositionY, PositionZ,
  LocalPosition, LocalX, LocalY, LocalZ,
  Rotation, LocalRotation, Scale,
  GraphicColor, GraphicAlpha, MaterialColor, GroupAlpha, Float,
  Sequence,
  Callback,  // a point in a sequence
};

class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  // The current engine's service, made on first use (nullptr without an
  // engine). Existing() never makes one.
  static TweenSystem* ForCurrentEngine();
  static TweenSystem* Existing();

  void FrameBegin() override;

  // A new tween of `kind`; `to` holds as many floats as the kind's value.
  Tween Add(TweenKind kind, void* target, std::shared_ptr<const LifeToken> life,
            const void* key, const float* to, float duration);
  Tween AddFloat(std::function<float()> get, std::function<void(float)> set,
                 std::shared_ptr<const LifeToken> life, const void* key, float to,
                 float duration);
  Tween AddMaterial(const MaterialPtr& material, const Color& to, float duration);
  Sequence AddSequence();

  // Handle operations; each ignores a stale handle.
  bool Active(const Tween& t) const;
  void SetEase(const Tween& t, Ease ease);
  void SetLoops(const Tween& t, int loops, LoopType type);
  void SetDelay(const Tween& t, float seconds);
  void SetTimeKind(const Tween& t, TimeKind time);
  void SetTarget(const Tween& t, const void* target);
  void SetLink(const Tween& t, std::shared_ptr<const LifeToken> link);
  void SetFrom(const Tween& t, const float* value, int count);
  void SetOnComplete(const Tween& t, std::function<void()> fn);
  void SetOnUpdate(const Tween& t, std::function<void()> fn);
  void Complete(const Tween& t);
  void Kill(const Tween& t);
  float Elapsed(const Tween& t) const;
  float Duration(const Tween& t) const;

  // Sequence building.
  void Insert(const Sequence& s, float at, const Tween& member, bool advance);
  void Join(const Sequence& s, const Tween& member);
  void AppendInterval(const Sequence& s, float seconds);
  void AppendCallback(const Sequence& s, std::function<void()> fn);

  int KillTarget(const void* target, bool complete);
  int CountTarget(const void* target) const;
  int RunningCount() const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  enum Flag : uint8_t {
    kStarted = 1,     // began to move: its start value is taken
    kUnscaled = 2,
    kHasUpdate = 4,   // OnUpdate set
    kRemoved = 8,     // ended, or moved into a sequence: skipped, compacted away
    kHasFrom = 16,    // From gave the start value
    kPingPong = 32,
    kLinked = 64,     // SetLink gave a second life to watch
  };

  // What the per-frame pass reads, one per running tween.
  struct State {
    double start = 0;  // time on its clock when it begins to move
    float duration = 0;
    float invDuration = 0;  // 0 for a zero duration
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    void* target = nullptr;          // Transform*, Graphic*, CanvasGroup*, Material*
    const LifeToken* life = nullptr;  // watched when set; kept alive by its slot
    uint32_t slot = 0;
    int32_t loops = 1;  // passes; -1 for ever
    TweenKind kind = TweenKind::Position;
    Ease ease = kDefaultEase;
    uint8_t flags = 0;
  };
  struct Member {
    uint32_t slot;
    float at;       // seconds from the sequence's start
    float length;   // all its passes
    int64_t firedPass = -1;  // sequence pass whose end of this member was reported
  };
  // Everything else about a tween; stable in memory while a callback runs.
  struct Slot {
    uint64_t serial = 0;  // 0: free
    uint32_t dense = kNone;   // index in running_, while it runs on its own
    uint32_t parent = kNone;  // its sequence, once a member
    bool ended = false;
    const void* key = nullptr;
    std::shared_ptr<const LifeToken> keep;
    std::shared_ptr<const LifeToken> link;
    std::weak_ptr<Material> material;
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> onComplete, onUpdate;
    State member;  // its state while in a sequence
    std::vector<Member> members;  // a sequence's
    float lastStart = 0;  // where a sequence's last appended member starts
    int64_t pass = 0;     // a sequence's pass at its last step
    float delay = 0;
  };

  Slot* SlotOf(const Tween& t);
  const Slot* SlotOf(const Tween& t) const;
  State* StateOf(Slot& s);
  const State* StateOf(const Slot& s) const;
  Tween NewTween(State state);
  double Now(bool unscaled) const { return unscaled ? unscaledNow_ : scaledNow_; }

  bool Alive(const State& s, const Slot& slot) const;
  // Takes the start value; false when the target is gone.
  bool Begin(State& s, Slot& slot);
  // Writes the value at `elapsed` seconds of its passes; true when that is
  // its end.
  bool Evaluate(State& s, Slot& slot, double elapsed);
  void Write(State& s, Slot& slot, float eased);
  void EvaluateSequence(Slot& seq, double position, int64_t pass, bool forward);
  // Ends a tween: flags it, then (when `callback`) runs OnComplete.
  void Finish(Slot& slot, bool callback);
  void WriteEnd(State& s);
  void CompleteSlot(Slot& slot);
  bool Matches(const Slot& slot, const void* target) const;
  void Compact();
  void FreeSlot(uint32_t index);

  Engine& engine_;
  std::vector<State> running_;
  std::vector<State> incoming_;  // made during the frame's pass
  std::deque<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  double scaledNow_ = 0, unscaledNow_ = 0;
  bool scaledMoved_ = false, unscaledMoved_ = false;
  uint64_t lastFrame_ = 0;
  bool dirty_ = false;  // something was flagged removed
  bool updating_ = false;
};

}  // namespace platform
