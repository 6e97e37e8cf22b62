#include "game/qa/autopilot.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/math/functions.h"

namespace tarnfell::qa {
namespace {

using platform::Vec2;
using platform::Vec3;

// Until it is learnt: dragging right turns right and dragging up looks up,
// by about this much per pixel on a phone-sized screen.
constexpr float kPriorTurnPerPixel = 0.03f;
// A far point barely moves when the gun's carrier does; it shows the turn.
constexpr float kReferenceDistance = 1000.0f;
// A look is due when this close to its time, so that an interval of whole
// frames ends on the frame it should.
constexpr float kTimeSlack = 1e-5f;

float Learnt(float current, float sample) {
  if (current == 0) return sample;
  // Ignore what cannot be a turn of the gun: a stop at its limit or a jolt.
  if (std::signbit(sample) != std::signbit(current)) return current;
  const float ratio = std::abs(sample / current);
  if (ratio < 0.2f || ratio > 5.0f) return current;
  return current + 0.3f * (sample - current);
}

}  // namespace

Autopilot::Autopilot(platform::Engine& engine) : Autopilot(engine, AutopilotStyle::Load()) {}

Autopilot::Autopilot(platform::Engine& engine, AutopilotStyle style)
    : engine_(engine), style_(style), view_(std::max(1, style.noticeFrames / 2)) {}

Autopilot::~Autopilot() = default;

void Autopilot::Learn(const Projection& view) {
  if (!reference_) return;
  // Where the far point that was at the centre has gone: the view turned the other way.
  const Vec2 moved = view.AngleFromCentre(Vec2(view.Project(*reference_)));
  const Vec2 turn = -moved;
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(dragged_[axis]) >= 2.0f && std::abs(turn[axis]) > 1e-4f)
      gain_[axis] = Learnt(gain_[axis], turn[axis] / dragged_[axis]);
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

Vec2 Autopilot::DragToward(const Vec2& screen, const Vec2& motion, const Projection& view) const {
  const Vec2 error = view.AngleFromCentre(screen);
  // Spread over the frames until the next look, what a look every frame
  // would have corrected in as many frames.
  float share = style_.aimGain;
  const float dt = engine_.unscaledDeltaTime();
  const float frames = dt > 0 ? std::ceil((style_.lookInterval - kTimeSlack) / dt) : 1;
  if (frames > 1) share = (1 - platform::Pow(1 - style_.aimGain, frames)) / frames;
  Vec2 drag(0);
  for (int axis = 0; axis < 2; ++axis) {
    const float g = gain_[axis] != 0 ? gain_[axis] : kPriorTurnPerPixel;
    drag[axis] = (error[axis] * share + motion[axis]) / g;
  }
  const float length = glm::length(drag);
  if (length > style_.maxDragPerFrame) drag *= style_.maxDragPerFrame / length;
  return drag;
}

void Autopilot::Lift(platform::InputState& state) {
  if (down_) state.PointerUp(0, finger_);
  down_ = false;
}

void Autopilot::Pump(platform::InputState& state, uint64_t frame) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) {
    // Nothing to look at: the next camera is looked at at once.
    Lift(state);
    looked_ = false;
    aimed_ = false;
    reference_.reset();
    dragged_ = Vec2(0);
    return;
  }
  sinceLook_ += engine_.unscaledDeltaTime();
  if (!looked_ || sinceLook_ >= style_.lookInterval - kTimeSlack) {
    LookAndPlan(*camera, frame);
    looked_ = true;
    sinceLook_ = 0;
    ++looks_;
    lastLook_ = frame;
  }
  Act(state);
}

void Autopilot::LookAndPlan(const platform::Camera& camera, uint64_t frame) {
  const Projection view(camera);
  Learn(view);
  const Vec2 dragged = dragged_;
  dragged_ = Vec2(0);
  view_.Look(engine_, camera, view, seen_);
  onTarget_ = std::any_of(seen_.begin(), seen_.end(), [&](const Sighting& s) { return UnderReticle(s, view); });
  const Sighting* target = Choose(view, frame);
  Vec2 motion(0);  // the target's own turn per frame across the view, degrees
  if (target) {
    const Vec2 angle = view.AngleFromCentre(target->centre);
    if (style_.followMotion > 0 && aimed_ && aimedKey_ == target->key && frame > lastLook_) {
      // What moved on the screen, less what the drags since turned.
      Vec2 turned(0);
      for (int axis = 0; axis < 2; ++axis)
        turned[axis] = dragged[axis] * (gain_[axis] != 0 ? gain_[axis] : kPriorTurnPerPixel);
      motion = (angle - aimedAngle_ + turned) / static_cast<float>(frame - lastLook_) * style_.followMotion;
    }
    aimed_ = true;
    aimedKey_ = target->key;
    aimedAngle_ = angle;
  } else {
    aimed_ = false;
  }
  targetKey_ = target ? std::optional<uint64_t>(target->key) : std::nullopt;
  wantDown_ = target || onTarget_;
  plannedDrag_ = target ? DragToward(target->centre, motion, view) : Vec2(0);
  screen_ = view.size();
  lookReference_ = view.position() + view.forward() * kReferenceDistance;
}

void Autopilot::Act(platform::InputState& state) {
  if (!wantDown_) {
    Lift(state);
    return;
  }
  const Vec2 drag = plannedDrag_;
  const Vec2 lo(style_.edgeMargin), hi = screen_ - Vec2(style_.edgeMargin);
  if (!down_) {
    // Put the finger down where the coming drag has room to run.
    const float length = glm::length(drag);
    const Vec2 direction = length > 1e-3f ? drag / length : Vec2(0);
    finger_ = glm::clamp(screen_ * 0.5f - direction * (screen_ * 0.35f), lo, hi);
    state.PointerDown(0, finger_);
    down_ = true;
    return;
  }
  Vec2 next = finger_ + drag;
  if (next.x < lo.x || next.y < lo.y || next.x > hi.x || next.y > hi.y) {
    // Keep firing while the drag gets anywhere; out of room, lift, and put
    // the finger down again on the next frame (held at the edge, the aim
    // would stay off the mark for good).
    const Vec2 clamped = glm::clamp(next, lo, hi);
    if (!onTarget_ || clamped == finger_) {
      Lift(state);
      return;
    }
    next = clamped;
  }
  const Vec2 moved = next - finger_;
  if (moved != Vec2(0)) {
    finger_ = next;
    state.PointerMove(0, finger_);
    // The picture at the look shows where these drags started from.
    if (dragged_ == Vec2(0)) reference_ = lookReference_;
    dragged_ += moved;
  }
}

}  // namespace tarnfell::qa
