// Sequences: members one after another and side by side, start values taken
// when each member begins, callbacks on the way, loops of the whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/tween/tween_fixture.h"

namespace tests {
namespace {

using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::Sequence;
using platform::Vec3;
namespace Tweens = platform::Tweens;

// Plays sequences on one box and compares its position with the timeline worked out by hand.
// Members are short linear moves along X or Y, so the axis shows which member is running and the
// value shows how far it has got. Time passes only through Run, at 0.02 s a frame, so 5 frames are
// 0.1 s. A sequence is put together before its first frame; the last test shows that members added
// later, or already in use, are refused with a logged error.
class SequenceTest : public TweenFixture {
 protected:
  platform::Transform& t() { return box.transform(); }
  // Linear easing keeps expected positions simple proportions of the time.
  platform::Tween X(float to, float d) { return Tweens::MoveX(t(), to, d).SetEase(Ease::Linear); }
  platform::Tween Y(float to, float d) { return Tweens::MoveY(t(), to, d).SetEase(Ease::Linear); }
  // The base class is built first, so the engine already exists when this creates the object.
  GameObject& box = Make();
};

TEST_F(SequenceTest, AppendPlaysInTurnAndJoinAlongside) {
  std::vector<std::string> order;
  // The timeline is X to 1 over 0 to 0.2 s, Y over 0 to 0.4 s, X to 3 over 0.4 to 0.6 s, then the
  // callback at 0.6 s. Append goes after the longest member so far, not after the last one
  // appended.
  Sequence s = Tweens::NewSequence();
  s.Append(X(1, 0.2f).OnComplete([&] { order.push_back("x1"); }))
      .Join(Y(2, 0.4f).OnComplete([&] { order.push_back("y"); }))
      .Append(X(3, 0.2f).OnComplete([&] { order.push_back("x3"); }))
      .AppendCallback([&] { order.push_back("callback"); });
  s.OnComplete([&] { order.push_back("sequence"); });
  EXPECT_FLOAT_EQ(s.duration(), 0.6f);
  Run(5);  // 0.1 s
  ExpectNear(t().position(), {0.5f, 0.5f, 0});
  Run(10);  // 0.3 s: the second X waits for the join to end
  ExpectNear(t().position(), {1, 1.5f, 0});
  EXPECT_EQ(order, (std::vector<std::string>{"x1"}));
  Run(10);  // 0.5 s: the second X started from where the first one ended
  ExpectNear(t().position(), {2, 2, 0});
  Run(5);
  ExpectNear(t().position(), {3, 2, 0});
  EXPECT_EQ(order, (std::vector<std::string>{"x1", "y", "x3", "callback", "sequence"}));
  EXPECT_FALSE(s.active());
}

TEST_F(SequenceTest, InsertAndIntervalsPlaceMembersInTime) {
  Sequence s = Tweens::NewSequence();
  // The gap fills 0 to 0.2 s and X runs from 0.2 to 0.4 s. Y is placed at 0.1 s, inside the gap,
  // so it moves first and adds nothing to the duration.
  s.AppendInterval(0.2f).Append(X(1, 0.2f)).Insert(0.1f, Y(1, 0.1f));
  EXPECT_FLOAT_EQ(s.duration(), 0.4f);
  Run(5);
  ExpectNear(t().position(), {0, 0, 0});
  Run(5);
  ExpectNear(t().position(), {0, 1, 0});
  Run(5);
  ExpectNear(t().position(), {0.5f, 1, 0});
}

TEST_F(SequenceTest, APingPongSequenceRunsItsMembersBackwards) {
  Sequence s = Tweens::NewSequence();
  int callbacks = 0;
  s.Append(X(1, 0.2f)).Append(Y(1, 0.2f)).AppendCallback([&] { ++callbacks; });
  s.SetLoops(2, LoopType::PingPong);
  // One row for each 0.1 s. The way back undoes Y before X, the reverse of the order in which they
  // played.
  const Vec3 expected[] = {{0.5f, 0, 0}, {1, 0, 0},    {1, 0.5f, 0}, {1, 1, 0},
                           {1, 0.5f, 0}, {1, 0, 0},    {0.5f, 0, 0}, {0, 0, 0}};
  for (const Vec3& e : expected) {
    Run(5);
    ExpectNear(t().position(), e, 1e-3f);
  }
  EXPECT_FALSE(s.active());
  EXPECT_EQ(callbacks, 1);  // reached once, on the way there
}

TEST_F(SequenceTest, ARestartingSequenceRewindsItsMembers) {
  Sequence s = Tweens::NewSequence();
  s.Append(X(1, 0.2f)).Append(Y(1, 0.2f)).SetLoops(3);
  Run(20 + 5);  // 0.5 s: 0.1 s into the second pass
  // Y is back at 0 although its own turn in the second pass has not come: a restart puts back
  // every member, not just the one that plays first.
  ExpectNear(t().position(), {0.5f, 0, 0}, 1e-3f);
  Run(40);
  ExpectNear(t().position(), {1, 1, 0});
  EXPECT_FALSE(s.active());
}

TEST_F(SequenceTest, OneFloatMemberOnUnscaledTime) {
  float weight = 1;
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::To(box, [&] { return weight; }, [&](float w) { weight = w; }, 0, 2).SetEase(Ease::Linear));
  // Set on the sequence, this also governs its member, which goes on while the time scale is 0.
  s.SetUnscaled();
  engine.SetTimeScale(0);
  Run(50);
  EXPECT_NEAR(weight, 0.5f, 1e-4);
  Run(50);
  EXPECT_FLOAT_EQ(weight, 0);
  EXPECT_FALSE(s.active());
}

TEST_F(SequenceTest, MembersMustBeFreshAndStayInertInside) {
  const platform::Tween running = X(5, 1);
  Run(1);
  Sequence s = Tweens::NewSequence();
  s.Append(running);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "it has begun"));
  // A refused member leaves the duration as it was, which is how these checks tell that nothing
  // was added.
  EXPECT_FLOAT_EQ(s.duration(), 0);
  running.Kill();

  Sequence other = Tweens::NewSequence();
  const platform::Tween member = Y(1, 0.2f);
  other.Append(member);
  s.Append(member);  // already in a sequence
  EXPECT_FLOAT_EQ(s.duration(), 0);
  member.SetEase(Ease::InBack);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "in a sequence"));
  other.Append(Tweens::NewSequence());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "cannot hold a sequence"));
  // Halfway through the 0.2 s member. Its easing was changed after it joined, and that change must
  // have had no effect.
  Run(5);
  EXPECT_NEAR(t().position().y, 0.5f, 1e-4);  // still linear
  other.Append(X(1, 0.1f));  // too late: it has begun
  EXPECT_FLOAT_EQ(other.duration(), 0.2f);
  EXPECT_TRUE(member.active());
  member.Kill();  // a member's kill ends the whole sequence
  EXPECT_FALSE(other.active());
}

}  // namespace
}  // namespace tests
