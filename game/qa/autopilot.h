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
//
// Like a person, it takes the screen in every `lookInterval` seconds, not
// every frame: a look chooses and plans the drag, and the frames until the
// next one carry the plan out, dragging and holding the finger as planned.

#include <optional>
#include <unordered_map>
#include <vector>

#include "game/qa/autopilot_style.h"
#include "game/qa/screen_view.h"
#include "platform/input/input.h"

namespace tarnfell::qa {

class Autopilot : public platform::InputSource {
 public:
  // Plays as the data asset "qa/Autopilot" says (throws when it is bad).
  explicit Autopilot(platform::Engine& engine);
  Autopilot(platform::Engine& engine, AutopilotStyle style);
  ~Autopilot() override;
  void Pump(platform::InputState& state, uint64_t frame) override;

  // What it does, for tests and tools.
  bool fingerDown() const { return down_; }
  bool onTarget() const { return onTarget_; }
  // The learnt turn per pixel dragged, degrees (right, up).
  platform::Vec2 turnPerPixel() const { return gain_; }
  const std::optional<uint64_t>& target() const { return targetKey_; }
  // Looks taken so far, and the frame of the last one.
  uint64_t looks() const { return looks_; }
  uint64_t lastLook() const { return lastLook_; }

 private:
  void Learn(const Projection& view);
  const Sighting* Choose(const Projection& view, uint64_t frame);
  // The drag for each frame until the next look: a share of the error, plus
  // the target's own motion (degrees per frame) to keep up with it.
  platform::Vec2 DragToward(const platform::Vec2& screen, const platform::Vec2& motion, const Projection& view) const;
  bool UnderReticle(const Sighting& s, const Projection& view) const;
  void Lift(platform::InputState& state);
  void LookAndPlan(const platform::Camera& camera, uint64_t frame);
  // What the last look planned, done for one frame.
  void Act(platform::InputState& state);

  platform::Engine& engine_;
  AutopilotStyle style_;
  ScreenView view_;
  std::vector<Sighting> seen_;
  bool down_ = false;
  platform::Vec2 finger_{0, 0};
  platform::Vec2 dragged_{0, 0};               // since the last look
  std::optional<platform::Vec3> reference_;    // a far point at the centre before those drags
  platform::Vec3 lookReference_{0, 0, 0};      // the far point at the centre at the last look
  platform::Vec2 gain_{0, 0};                 // degrees per pixel; 0 until learnt
  std::optional<uint64_t> targetKey_;
  struct InView {
    uint64_t first, last;  // frames it came into view and was last in view
  };
  std::unordered_map<uint64_t, InView> inView_;
  bool onTarget_ = false;
  // The last look's plan: whether the finger should be down, the drag for
  // each frame until the next look, and the screen it was made for.
  bool wantDown_ = false;
  platform::Vec2 plannedDrag_{0, 0};
  platform::Vec2 screen_{0, 0};
  // Where the target was, from the centre in degrees, at the last look.
  bool aimed_ = false;
  uint64_t aimedKey_ = 0;
  platform::Vec2 aimedAngle_{0, 0};
  float sinceLook_ = 0;
  bool looked_ = false;
  uint64_t looks_ = 0, lastLook_ = 0;
};

}  // namespace tarnfell::qa
