#include "game/qa/autopilot.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tarnfell::qa {
namespace {

using platform::Vec2;
using platform::Vec3;

// Until it is learnt: dragging right turns right and dragging up looks up,
// by about this much per pixel on a phone-sized screen.
constexpr float kPriorTurnPerPixel = 0.03f;
// A far point barely moves when the gun's carrier does; it shows the turn.
constexpr float kReferenceDistance = 1000.0f;

float Learnt(float current, float sample) {
  if (current == 0) return sample;
  // Ignore what cannot be a turn of the gun: a stop at its limit or a jolt.
  if (std::signbit(sample) != std::signbit(current)) return current;
  const float ratio = std::abs(sample / current);
  if (ratio < 0.2f || ratio > 5.0f) return current;
  return current + 0.3f * (sample - current);
}

}  // namespace

Autopilot::Autopilot(platform::Engine& engine, AutopilotStyle style)
    : engine_(engine), style_(style), view_(std::max(1, style.noticeFrames / 2)) {}

Autopilot::~Autopilot() = default;

void Autopilot::Learn(const Projection& view) {
  if (!reference_) return;
  // Where the far point that was at the centre has gone: the view turned the other way.
  const Vec2 moved = view.AngleFromCentre(Vec2(view.Project(*reference_)));
  const Vec2 turn = -moved;
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(lastDrag_[axis]) >= 2.0f && std::abs(turn[axis]) > 1e-4f)
      gain_[axis] = Learnt(gain_[axis], turn[axis] / lastDrag_[axis]);
  reference_.reset();
}

bool Autopilot::UnderReticle(const Sighting& s, const Projection& view) const {
  if (!s.onScreen || s.hidden) return false;
  const Vec2 half = Vec2(s.box.width, s.box.height) * 0.5f * style_.reticleSlack;
  const Vec2 d = glm::abs(view.centre() - s.centre);
  return d.x <= std::max(half.x, 2.0f) && d.y <= std::max(half.y, 2.0f);
}

const Sighting* Autopilot::Choose(const Projection& view, uint64_t frame) {
  const auto remember = static_cast<uint64_t>(style_.rememberFrames);
  const Sighting* best = nullptr;
  float bestCost = 0;
  for (const Sighting& s : seen_) {
    if (s.hidden) continue;
    auto it = inView_.end();
    if (s.onScreen) {
      bool fresh;
      std::tie(it, fresh) = inView_.try_emplace(s.key, InView{frame, frame});
      // Back in view after a long while: noticed afresh.
      if (!fresh && frame > it->second.last + remember) it->second.first = frame;
      it->second.last = frame;
    } else {
      it = inView_.find(s.key);
    }
    // Not yet noticed, or out of view for long: not known to the player.
    if (it == inView_.end() || frame < it->second.first + static_cast<uint64_t>(style_.noticeFrames) ||
        frame > it->second.last + remember)
      continue;
    const Vec2 a = view.AngleFromCentre(s.centre);
    float cost = std::sqrt(a.x * a.x + a.y * a.y);
    // Missiles hurt, power-ups help, and a turn to something new costs time.
    if (s.kind == TargetKind::Missile) cost -= 30.0f;
    if (s.kind == TargetKind::PowerUp) cost -= 8.0f;
    if (targetKey_ && *targetKey_ == s.key) cost -= 10.0f;
    if (!s.onScreen) cost += 15.0f;
    if (!best || cost < bestCost) {
      best = &s;
      bestCost = cost;
    }
  }
  // Forget what left the scene.
  for (auto it = inView_.begin(); it != inView_.end();)
    it = frame > it->second.last + remember * 4 ? inView_.erase(it) : std::next(it);
  return best;
}

Vec2 Autopilot::DragToward(const Vec2& screen, const Projection& view) const {
  const Vec2 error = view.AngleFromCentre(screen);
  Vec2 drag(0);
  for (int axis = 0; axis < 2; ++axis) {
    const float g = gain_[axis] != 0 ? gain_[axis] : kPriorTurnPerPixel;
    drag[axis] = error[axis] * style_.aimGain / g;
  }
  const float length = glm::length(drag);
  if (length > style_.maxDragPerFrame) drag *= style_.maxDragPerFrame / length;
  return drag;
}

void Autopilot::Lift(platform::InputState& state) {
  if (down_) state.PointerUp(0, finger_);
  down_ = false;
  lastDrag_ = Vec2(0);
}

void Autopilot::Pump(platform::InputState& state, uint64_t frame) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) {
    Lift(state);
    return;
  }
  const Projection view(*camera);
  Learn(view);
  view_.Look(engine_, *camera, view, seen_);
  onTarget_ = std::any_of(seen_.begin(), seen_.end(), [&](const Sighting& s) { return UnderReticle(s, view); });
  const Sighting* target = Choose(view, frame);
  targetKey_ = target ? std::optional<uint64_t>(target->key) : std::nullopt;
  if (!target && !onTarget_) {
    Lift(state);
    return;
  }
  const Vec2 drag = target ? DragToward(target->centre, view) : Vec2(0);
  const Vec2 lo(style_.edgeMargin), hi = view.size() - Vec2(style_.edgeMargin);
  if (!down_) {
    // Put the finger down where the coming drag has room to run.
    const float length = glm::length(drag);
    const Vec2 direction = length > 1e-3f ? drag / length : Vec2(0);
    finger_ = glm::clamp(view.centre() - direction * (view.size() * 0.35f), lo, hi);
    state.PointerDown(0, finger_);
    down_ = true;
    lastDrag_ = Vec2(0);
    return;
  }
  Vec2 next = finger_ + drag;
  if (next.x < lo.x || next.y < lo.y || next.x > hi.x || next.y > hi.y) {
    if (!onTarget_) {
      // Out of room: lift, and put the finger down again on the next frame.
      Lift(state);
      return;
    }
    // Keep firing; drag only as far as the screen allows.
    next = glm::clamp(next, lo, hi);
  }
  lastDrag_ = next - finger_;
  if (lastDrag_ != Vec2(0)) {
    finger_ = next;
    state.PointerMove(0, finger_);
    reference_ = view.position() + view.forward() * kReferenceDistance;
  }
}

}  // namespace tarnfell::qa
