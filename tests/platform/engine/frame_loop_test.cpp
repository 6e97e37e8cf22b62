// The headless and real-time frame loops.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/frame_loop.h"
#include "tests/common/engine_fixture.h"

namespace tests {
namespace {

using platform::Engine;
using platform::RealTimeLoop;

// Drives the engine through the fixed-step headless loop and the measured real-time loop, checking
// frame counts, step lengths and what ends a run. Most real-time tests replace the clock with a
// fake one, so gaps between frames and sleeps are exact and take no real time. The present
// callback runs once a frame and can end the loop by returning false.
TEST(FrameLoop, HeadlessRunsTheFramesAsked) {
  Engine engine;
  EXPECT_EQ(platform::RunHeadless(engine, 30, 0.02f), 30);
  EXPECT_EQ(engine.frameCount(), 30u);
  EXPECT_NEAR(engine.time(), 0.6f, 1e-5);
}

TEST(FrameLoop, HeadlessStopsWhenQuitIsRequested) {
  Engine engine;
  platform::RunHeadless(engine, 5, 0.02f);
  engine.RequestQuit();
  // The quit request is seen before the first frame, so none runs and the count stays at the
  // earlier five.
  EXPECT_EQ(platform::RunHeadless(engine, 30, 0.02f), 0);
  EXPECT_EQ(engine.frameCount(), 5u);
}

TEST(FrameLoop, RealTimeMeasuresClampsAndPresents) {
  Engine engine;
  FakeClock clock;
  RealTimeLoop::Options options = clock.Options();
  options.maxFrameTime = 0.25f;
  RealTimeLoop loop(engine, options);
  int presents = 0;
  loop.SetPresent([&] {
    ++presents;
    return true;
  });
  // Gaps are clock time before each frame. The same 0.0 gives 1/60 in the first row but 0 in the
  // last, where an earlier frame exists to measure from.
  struct Step {
    double gap;
    float expected;
  } steps[] = {
      {0.0, 1.0f / 60.0f},  // the first frame has nothing to measure from
      {0.016, 0.016f},
      {0.033, 0.033f},
      {5.0, 0.25f},  // a long stall is cut to the maximum
      {0.0, 0.0f},
  };
  for (const auto& s : steps) {
    clock.Advance(s.gap);
    ASSERT_TRUE(loop.RunFrame());
    EXPECT_NEAR(loop.lastFrameTime(), s.expected, 1e-5);
    EXPECT_NEAR(engine.unscaledDeltaTime(), s.expected, 1e-5);
  }
  EXPECT_EQ(presents, 5);
  EXPECT_EQ(loop.framesRun(), 5u);
}

TEST(FrameLoop, RealTimeRunsUntilPresentAsksToQuit) {
  Engine engine;
  FakeClock clock;
  RealTimeLoop loop(engine, clock.Options());
  int presents = 0;
  loop.SetPresent([&] {
    clock.Advance(0.01);
    // The seventh call returns false. That frame still counts, so Run returns 7, and the refusal
    // is passed on to the engine as a quit request.
    return ++presents < 7;
  });
  EXPECT_EQ(loop.Run(), 7u);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_FALSE(loop.RunFrame());
}

TEST(FrameLoop, RealTimeStopsAtMaxFramesAndCapsTheRate) {
  Engine engine;
  FakeClock clock;
  RealTimeLoop::Options options = clock.Options();
  options.maxFrames = 4;
  options.minFrameTime = 0.01f;
  RealTimeLoop loop(engine, options);
  EXPECT_EQ(loop.Run(), 4u);
  // Nothing here advances the clock between frames. The first of the four frames has no
  // predecessor to wait for, so only three sleeps of 0.01 s are needed.
  EXPECT_EQ(clock.sleeps.size(), 3u) << "a frame that took no time waits for the cap";
  EXPECT_NEAR(loop.lastFrameTime(), 0.01f, 1e-6);
  // Reaching maxFrames ends Run without asking the engine to quit.
  EXPECT_FALSE(engine.quitRequested());
}

// Uses the default clock, where real timing varies, so only the frame count and the bounds of the
// last frame time are checked.
TEST(FrameLoop, RealTimeOnTheSteadyClock) {
  Engine engine;
  RealTimeLoop::Options options;
  options.maxFrames = 3;
  RealTimeLoop loop(engine, options);
  EXPECT_EQ(loop.Run(), 3u);
  EXPECT_GE(loop.lastFrameTime(), 0.0f);
  EXPECT_LE(loop.lastFrameTime(), 0.25f);
}

}  // namespace
}  // namespace tests
