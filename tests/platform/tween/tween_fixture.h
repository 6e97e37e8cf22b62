#pragma once
// An engine stepped at a fixed 0.02 s, with a capturing log, for tween tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/tween/tween.h"
#include "tests/common/engine_fixture.h"

namespace tests {

class TweenFixture : public ::testing::Test {
 protected:
  platform::GameObject& Make(std::string name = "box") { return engine.CreateObject(std::move(name)); }
  void Run(int frames, float dt = kFrame) { Frames(engine, frames, dt); }

  platform::Engine engine;
  platform::CapturingLog log;
};

inline void ExpectNear(const platform::Vec3& got, const platform::Vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace tests
