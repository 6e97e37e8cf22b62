// Single tweens: what they move and where they end, when they end, loops,
// clocks, start values and rotation the short way.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "tests/platform/tween/tween_fixture.h"

namespace tests {
namespace {

using platform::Color;
using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::Tween;
using platform::Vec3;
namespace Tweens = platform::Tweens;

// Runs single tweens on a stepped engine and compares the moved value with one worked out by hand.
// Most tests use linear easing, so the value is a plain proportion of the elapsed time, and
// Run(25) stands for 0.5 s at the usual 0.02 s a frame. Making a tween returns a light handle
// whose setters chain, and the value then changes as frames are run; From is the exception and
// writes at once. Handles may be empty or outlive their tween, and calls through them then do
// nothing.
class TweenTest : public TweenFixture {};

// Each kind of tween, from a known start to a known goal: halfway through a
// linear tween the value is halfway, and at the end it is the goal.
TEST_F(TweenTest, EachKindMovesItsValueToTheGoal) {
  GameObject& parent = Make("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& o = Make("box");
  // Passing false keeps the local position, so the box sits at world (10, 0, 0) and is scaled by
  // 2. Moving to world (14, 2, 0) must then end at local (2, 1, 0), which shows up a tween that
  // mixes up the two spaces.
  o.transform().SetParent(&parent.transform(), false);
  auto& image = o.AddComponent<platform::Image>();
  image.color = Color(0, 0, 0, 0);
  auto& group = o.AddComponent<platform::CanvasGroup>();
  group.alpha = 1;
  auto material = platform::MakeMaterial(Color(1, 1, 1, 1));
  float value = 4;
  platform::Transform& t = o.transform();

  // The tween is made by a function so that it starts only when its case runs, after the values
  // are reset; made in the table, all of them would run together. Reading into a list of floats
  // lets vectors, colours and single numbers share the same checks.
  struct Case {
    std::string name;
    std::function<Tween()> make;
    std::function<std::vector<float>()> read;
    std::vector<float> half, end;
  };
  auto v3 = [](const Vec3& v) { return std::vector<float>{v.x, v.y, v.z}; };
  auto c4 = [](const Color& c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
  const std::vector<Case> cases = {
      {"Move (world, under a scaled parent)", [&] { return Tweens::Move(t, {14, 2, 0}, 1); },
       [&] { return v3(t.position()); }, {12, 1, 0}, {14, 2, 0}},
      {"MoveY keeps X and Z", [&] { return Tweens::MoveY(t, 6, 1); }, [&] { return v3(t.position()); },
       {10, 3, 0}, {10, 6, 0}},
      {"LocalMove", [&] { return Tweens::LocalMove(t, {0, 0, 4}, 1); },
       [&] { return v3(t.localPosition()); }, {0, 0, 2}, {0, 0, 4}},
      {"LocalMoveX", [&] { return Tweens::LocalMoveX(t, -2, 1); },
       [&] { return v3(t.localPosition()); }, {-1, 0, 0}, {-2, 0, 0}},
      {"Scale", [&] { return Tweens::Scale(t, 3.0f, 1); }, [&] { return v3(t.localScale()); },
       {2, 2, 2}, {3, 3, 3}},
      {"LocalRotate", [&] { return Tweens::LocalRotate(t, {0, 90, 0}, 1); },
       [&] { return v3(t.localEulerAngles()); }, {0, 45, 0}, {0, 90, 0}},
      {"Tint an image", [&] { return Tweens::Tint(image, Color(1, 0.5f, 0, 0.8f), 1); },
       [&] { return c4(image.color); }, {0.5f, 0.25f, 0, 0.4f}, {1, 0.5f, 0, 0.8f}},
      {"Fade an image", [&] { return Tweens::Fade(image, 1, 1); }, [&] { return c4(image.color); },
       {0, 0, 0, 0.5f}, {0, 0, 0, 1}},
      {"Tint a material", [&] { return Tweens::Tint(material, Color(0, 0, 0, 1), 1); },
       [&] { return c4(material->color); }, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}},
      {"Fade a canvas group", [&] { return Tweens::Fade(group, 0, 1); },
       [&] { return std::vector<float>{group.alpha}; }, {0.5f}, {0}},
      {"Any float", [&] { return Tweens::To(o, [&] { return value; }, [&](float v) { value = v; }, 8, 1); },
       [&] { return std::vector<float>{value}; }, {6}, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one object, image, group and material, so each must undo what earlier ones
    // left behind.
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(platform::Identity());
    t.SetLocalScale({1, 1, 1});
    image.color = Color(0, 0, 0, 0);
    group.alpha = 1;
    material->color = Color(1, 1, 1, 1);
    value = 4;
    int completions = 0;
    const Tween tw = c.make().SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(25);
    const std::vector<float> half = c.read();
    for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], 1e-4) << i;
    EXPECT_TRUE(tw.active());
    Run(25);
    const std::vector<float> end = c.read();
    for (size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.end[i], 1e-4) << i;
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.active());
    // Further frames show that the completion callback is not called again.
    Run(5);
    EXPECT_EQ(completions, 1);
  }
}

// A tween made at time t with duration d ends in the first frame whose time
// reaches t + d, like a delayed call of the same delay.
TEST_F(TweenTest, EndsInTheFrameItsTimeIsUpLikeADelayedCall) {
  // The frame is delay plus duration, divided by dt and rounded up: 0.16 / 0.02 gives 8, and 0.05
  // / 0.02 = 2.5 gives 3. A duration of 0 still takes one frame.
  struct Case {
    float duration, delay, dt;
    int frame;  // the frame (counted from 1 after creation) that ends it
  } cases[] = {
      {0.1f, 0, 0.02f, 5}, {0.1f, 0.06f, 0.02f, 8}, {0.05f, 0, 0.02f, 3},
      {1.0f, 0, 1.0f / 60, 60}, {0, 0, 0.02f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("duration " + std::to_string(c.duration) + " delay " + std::to_string(c.delay));
    GameObject& o = Make();
    int endedAt = 0;
    Tweens::MoveX(o.transform(), 1, c.duration).SetDelay(c.delay).OnComplete([&] {
      endedAt = static_cast<int>(engine.frameCount());
    });
    // Frames are numbered from the engine's start and earlier cases have used some, so the end is
    // compared relative to this one.
    const int start = static_cast<int>(engine.frameCount());
    // Stops one frame early to show that the tween has not ended yet. For the zero duration this
    // runs no frames, so making the tween must not finish it on the spot.
    Run(c.frame - 1, c.dt);
    EXPECT_EQ(endedAt, 0);
    EXPECT_LT(o.transform().position().x, 1);
    Run(1, c.dt);
    EXPECT_EQ(endedAt, start + c.frame);
    EXPECT_FLOAT_EQ(o.transform().position().x, 1);
  }
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItBegins) {
  GameObject& o = Make();
  Tweens::MoveX(o.transform(), 10, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear);
  // Exactly the delay, 0.1 s.
  Run(5);
  EXPECT_FLOAT_EQ(o.transform().position().x, 0);
  // Moved meanwhile by someone else: the tween starts from there.
  o.transform().SetPosition({4, 0, 0});
  Run(5);
  // Half of the 0.2 s has passed, so x is midway between 4 and 10. Had the start been taken when
  // the tween was made, it would be 5.
  EXPECT_NEAR(o.transform().position().x, 7, 1e-4);
}

TEST_F(TweenTest, LoopsRestartOrPingPong) {
  const struct {
    LoopType type;
    // A negative count loops without end. With 3 ping-pong passes the value is also 0 at 2.0 s,
    // but a third pass is still to come, so only the flag below tells that case from the one with
    // 2.
    int loops;
    // x after 0.5, 1.0, 1.5 and 2.0 s of a 1 s linear tween from 0 to 10
    float x[4];
    bool endedAt2;
  } cases[] = {
      {LoopType::PingPong, 2, {5, 10, 5, 0}, true},
      {LoopType::Restart, 2, {5, 0, 5, 10}, true},
      {LoopType::PingPong, -1, {5, 10, 5, 0}, false},
      {LoopType::PingPong, 3, {5, 10, 5, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::PingPong ? " ping-pong" : " restart"));
    GameObject& o = Make();
    int completions = 0;
    const Tween tw = Tweens::MoveX(o.transform(), 10, 1)
                         .SetEase(Ease::Linear)
                         .SetLoops(c.loops, c.type)
                         .OnComplete([&] { ++completions; });
    for (int i = 0; i < 4; ++i) {
      Run(25);
      // At a pass boundary Restart has already jumped back.
      EXPECT_NEAR(o.transform().position().x, c.x[i], 1e-3) << "at " << (i + 1) * 0.5 << " s";
    }
    EXPECT_EQ(tw.active(), !c.endedAt2);
    EXPECT_EQ(completions, c.endedAt2 ? 1 : 0);
    // Stops the cases that are still looping before the next one starts; for the ended ones it
    // does nothing.
    tw.Kill();
  }
}

TEST_F(TweenTest, AnEasedPingPongRetracesItsWayBack) {
  GameObject& o = Make();
  Tweens::MoveX(o.transform(), 1, 1).SetEase(Ease::InCubic).SetLoops(2, LoopType::PingPong);
  Run(10);
  const float out = o.transform().position().x;  // 0.2 s into the way there
  EXPECT_NEAR(out, platform::EaseValue(Ease::InCubic, 0.2f), 1e-4);
  // The cubic gives 0.2 cubed = 0.008 on the way out, and the same is expected here. Easing the
  // way back afresh from 1 to 0 would give 1 - 0.8 cubed = 0.488 instead.
  Run(80);  // 1.8 s: 0.2 s before the end of the way back
  EXPECT_NEAR(o.transform().position().x, out, 1e-4);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensAndNotUnscaledOnes) {
  GameObject& a = Make("scaled");
  GameObject& b = Make("unscaled");
  int scaledUpdates = 0, unscaledDone = 0;
  Tweens::MoveX(a.transform(), 1, 0.2f).SetEase(Ease::Linear).OnUpdate([&] { ++scaledUpdates; });
  Tweens::MoveX(b.transform(), 1, 0.2f).SetEase(Ease::Linear).SetUnscaled().OnComplete([&] {
    ++unscaledDone;
  });
  // Both tweens are halfway when time stops.
  Run(5);
  const int updatesBefore = scaledUpdates;
  engine.SetTimeScale(0);
  // Twice the full duration. The unscaled tween needs only 5 of these frames to finish, while the
  // scaled one neither moves nor calls its update callback.
  Run(20);
  EXPECT_NEAR(a.transform().position().x, 0.5f, 1e-4);
  EXPECT_EQ(scaledUpdates, updatesBefore);
  EXPECT_FLOAT_EQ(b.transform().position().x, 1);
  EXPECT_EQ(unscaledDone, 1);
  engine.SetTimeScale(1);
  // The held tween needs just the 5 frames it had left, so the pause did not count against it.
  Run(5);
  EXPECT_FLOAT_EQ(a.transform().position().x, 1);
}

TEST_F(TweenTest, RotationTakesTheShortWayRoundEachAngle) {
  // The first case goes up by 20 degrees through 360, so its middle is 0. The last one goes down
  // by 160 instead of up by 200, and its middle of -80 reads as 280.
  const struct {
    Vec3 from, to;
    Vec3 half;  // halfway, as Euler angles in [0, 360)
  } cases[] = {
      {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},        // through 0, not through 180
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, -90, 0}, {0, 315, 0}},       // the same as 270
      {{0, 0, 0}, {0, 0, 40}, {0, 0, 20}},
      {{10, 0, 0}, {10, 200, 0}, {10, 280, 0}},    // 200 is 160 the other way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.from.y) + " to " + std::to_string(c.to.y));
    GameObject& o = Make();
    o.transform().SetEulerAngles(c.from);
    Tweens::Rotate(o.transform(), c.to, 1).SetEase(Ease::Linear);
    Run(25);
    const Vec3 half = o.transform().eulerAngles();
    for (int i = 0; i < 3; ++i) {
      // Wrapping the difference makes 359.99 and 0 near neighbours; subtracting alone would report
      // almost a full turn.
      const float d = platform::WrapAngle(half[i] - c.half[i]);
      EXPECT_NEAR(d, 0, 0.05) << "axis " << i << ": " << half[i];
    }
    Run(25);
    // Compares whole rotations rather than angles, since a goal of -90 reads back as 270.
    EXPECT_LT(platform::Angle(o.transform().rotation(), platform::Euler(c.to)), 0.05f);
  }
}

TEST_F(TweenTest, AxisTweensOfOneObjectCombine) {
  GameObject& boat = Make();
  boat.transform().SetPosition({3, 0, 60});
  // Each tween writes just its own axis. If either wrote a whole position from its own start, it
  // would undo the other, and X would not be the only coordinate left at its old value.
  Tweens::MoveY(boat.transform(), -2, 2.5f).SetEase(Ease::Linear);
  Tweens::MoveZ(boat.transform(), 10, 2.5f).SetEase(Ease::Linear);
  Run(125);
  ExpectNear(boat.transform().position(), {3, -2, 10});
}

TEST_F(TweenTest, FromWritesTheStartAtOnceAndRunsBackToTheGoal) {
  GameObject& bag = Make();
  bag.transform().SetLocalScale({2, 2, 2});
  // The goal equals the present scale, so nothing would be seen to move without From.
  Tweens::Scale(bag.transform(), 2.0f, 0.5f).From(Vec3(1.5f)).SetEase(Ease::Linear);
  ExpectNear(bag.transform().localScale(), Vec3(1.5f));
  Run(12);
  // 12 frames are 0.24 s of 0.5 s, or 0.48 of the way: 1.5 + 0.48 * 0.5 = 1.74.
  ExpectNear(bag.transform().localScale(), Vec3(1.74f));
  Run(13);
  ExpectNear(bag.transform().localScale(), Vec3(2));
  // A start value of the wrong shape is refused.
  Tweens::MoveX(bag.transform(), 1, 1).From(Vec3(5));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Tween From ignored"));
  // A move along one axis takes a single number, so the vector is dropped and its 5 is not
  // written.
  EXPECT_FLOAT_EQ(bag.transform().position().x, 0);
}

TEST_F(TweenTest, ALaterTweenOfTheSameValueWins) {
  GameObject& o = Make();
  Tweens::MoveX(o.transform(), 10, 1).SetEase(Ease::Linear);
  Tweens::MoveX(o.transform(), -10, 1).SetEase(Ease::Linear);
  // Both tweens write x in each frame, and the one made later has the last word. Halfway it should
  // be near -5; if the first one won, it would be near 5.
  Run(25);
  EXPECT_LT(o.transform().position().x, -4.5f);
  Run(25);
  EXPECT_FLOAT_EQ(o.transform().position().x, -10);
}

TEST_F(TweenTest, UpdateCallbacksRunEachFrameItMoves) {
  GameObject& o = Make();
  float seen = -1;
  int updates = 0;
  Tweens::MoveX(o.transform(), 1, 0.1f).SetEase(Ease::Linear).OnUpdate([&] {
    ++updates;
    seen = o.transform().position().x;  // already written this frame
  });
  Run(2);
  EXPECT_EQ(updates, 2);
  EXPECT_NEAR(seen, 0.4f, 1e-4);
  // Only 3 of the 5 frames are left. The last frame still counts as an update, and the 7 after the
  // end do not.
  Run(10);
  EXPECT_EQ(updates, 5);
}

TEST_F(TweenTest, EmptyHandlesAndEndedTweensDoNothing) {
  const Tween none;
  EXPECT_FALSE(none.active());
  // Setters on an empty handle still return something that can be chained, so callers need no
  // check first.
  none.SetEase(Ease::OutBack).Complete();
  none.Kill();
  EXPECT_EQ(none.duration(), 0);
  GameObject& o = Make();
  const Tween t = Tweens::MoveX(o.transform(), 1, 0.02f);
  Run(1);
  EXPECT_FALSE(t.active());
  int calls = 0;
  // A callback given after the end is not called, neither at once nor by Complete.
  t.OnComplete([&] { ++calls; }).Complete();
  EXPECT_EQ(calls, 0);
  // A slot used again by a new tween does not answer to the old handle.
  const Tween next = Tweens::MoveX(o.transform(), 2, 1);
  EXPECT_FALSE(t.active());
  // The old handle must not reach the new tween, even if that has taken over its slot.
  t.Kill();
  EXPECT_TRUE(next.active());
}

}  // namespace
}  // namespace tests
