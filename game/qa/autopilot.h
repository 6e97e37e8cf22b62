#pragma once
// The autopilot (`tarnfell --autopilot`): plays through finger 0 alone, as
// a person would. It sees what a person sees, the screen positions of the
// enemies, missiles and power-ups in view, chooses a target, drags toward it
// and holds the finger down while something shootable is under the reticle
// at the screen's centre. It never calls game code: it is an input source,
// feeding the same queue as the mouse.
//
// How far a drag turns the view is learnt while playing, from how the
// picture moves under the finger, so it plays whatever the sensitivity.

#include <optional>
#include <unordered_map>
#include <vector>

#include "game/qa/screen_view.h"
#include "platform/input/input.h"

namespace tarnfell::qa {

// How the autopilot plays (not the game's tuning).
struct AutopilotStyle {
  int noticeFrames = 15;            // how long a thing is in view before it is noticed
  float maxDragPerFrame = 30.0f;    // pixels a finger moves in a frame
  float aimGain = 0.3f;             // share of the aim error corrected per frame
  float edgeMargin = 40.0f;         // pixels of the screen's edge the finger keeps clear of
  float reticleSlack = 0.7f;        // share of a target's box that counts as under the reticle
  int rememberFrames = 90;          // how long a thing out of view is still turned toward
};

class Autopilot : public platform::InputSource {
 public:
  explicit Autopilot(platform::Engine& engine, AutopilotStyle style = {});
  ~Autopilot() override;
  void Pump(platform::InputState& state, uint64_t frame) override;

  // What it does, for tests and tools.
  bool fingerDown() const { return down_; }
  bool onTarget() const { return onTarget_; }
  // The learnt turn per pixel dragged, degrees (right, up).
  platform::Vec2 turnPerPixel() const { return gain_; }
  const std::optional<uint64_t>& target() const { return targetKey_; }

 private:
  void Learn(const Projection& view);
  const Sighting* Choose(const Projection& view, uint64_t frame);
  platform::Vec2 DragToward(const platform::Vec2& screen, const Projection& view) const;
  bool UnderReticle(const Sighting& s, const Projection& view) const;
  void Lift(platform::InputState& state);

  platform::Engine& engine_;
  AutopilotStyle style_;
  ScreenView view_;
  std::vector<Sighting> seen_;
  bool down_ = false;
  platform::Vec2 finger_{0, 0};
  platform::Vec2 lastDrag_{0, 0};
  std::optional<platform::Vec3> reference_;  // a far point at the centre before the last drag
  platform::Vec2 gain_{0, 0};                 // degrees per pixel; 0 until learnt
  std::optional<uint64_t> targetKey_;
  struct InView {
    uint64_t first, last;  // frames it came into view and was last in view
  };
  std::unordered_map<uint64_t, InView> inView_;
  bool onTarget_ = false;
};

}  // namespace tarnfell::qa
