// Haptics: the presets, the default recorder, swapping backends, and the
// controller rumble with no controller attached.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/haptics/haptics.h"
#include "platform/log/log.h"

namespace {

using platform::HapticPreset;
namespace Haptics = platform::Haptics;

// Plays presets through the one backend that all haptics calls share and checks what reached it. A
// null backend brings back the default recorder, and the fixture sets it before and after each
// test so that none inherits another's backend or record. Recorder() gives that recorder only
// while it is the one in use, and null once another backend has taken over.
class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Haptics::SetBackend(nullptr); }
  void TearDown() override { Haptics::SetBackend(nullptr); }
};

TEST_F(HapticsTest, TheDefaultBackendRecordsEachPresetInOrder) {
  auto recorder = Haptics::Recorder();
  ASSERT_TRUE(recorder);
  Haptics::MediumImpact();
  Haptics::Failure();
  // Play with a preset and the named function must land in the same record, so this makes the
  // second medium impact.
  Haptics::Play(HapticPreset::MediumImpact);
  EXPECT_EQ(recorder->played(), (std::deque<HapticPreset>{HapticPreset::MediumImpact, HapticPreset::Failure,
                                                          HapticPreset::MediumImpact}));
  EXPECT_EQ(recorder->Count(HapticPreset::MediumImpact), 2u);
  EXPECT_EQ(recorder->Count(HapticPreset::Failure), 1u);
  recorder->Clear();
  EXPECT_TRUE(recorder->played().empty());
  EXPECT_EQ(recorder->Count(HapticPreset::MediumImpact), 0u);
}

TEST_F(HapticsTest, ARecorderKeepsTheNewestWithinItsCapacityAndCountsAll) {
  // With room for two, the third play pushes the failure out of the list, yet its count stays 1:
  // totals cannot be taken from the list.
  platform::RecordingHaptics r(2);
  r.Play(HapticPreset::Failure);
  r.Play(HapticPreset::MediumImpact);
  r.Play(HapticPreset::MediumImpact);
  EXPECT_EQ(r.played(), (std::deque<HapticPreset>{HapticPreset::MediumImpact, HapticPreset::MediumImpact}));
  EXPECT_EQ(r.Count(HapticPreset::Failure), 1u);
}

TEST_F(HapticsTest, PresetsHaveNamesAndDistinctFeels) {
  EXPECT_EQ(platform::HapticPresetName(HapticPreset::MediumImpact), "medium impact");
  EXPECT_EQ(platform::HapticPresetName(HapticPreset::Failure), "failure");
  const auto tap = platform::HapticPattern(HapticPreset::MediumImpact);
  const auto fail = platform::HapticPattern(HapticPreset::Failure);
  for (const auto& p : {tap, fail}) {
    EXPECT_GT(p.milliseconds, 0);
    // The low strength must be above 0 and at most 1; the high one has only its upper limit
    // checked.
    EXPECT_GT(p.low, 0);
    EXPECT_LE(p.low, 1);
    EXPECT_LE(p.high, 1);
  }
  EXPECT_GT(fail.milliseconds, tap.milliseconds);
  EXPECT_GT(fail.low, tap.low);
}

TEST_F(HapticsTest, AnotherBackendTakesOverAndAThrowingOneIsOnlyLogged) {
  struct Failing : platform::HapticsBackend {
    int calls = 0;
    void Play(HapticPreset) override {
      // Counted before the throw, so the call shows even though it fails.
      ++calls;
      throw std::runtime_error("motor jammed");
    }
  };
  // Shared, so that the count can still be read after the backend has been replaced.
  auto failing = std::make_shared<Failing>();
  Haptics::SetBackend(failing);
  EXPECT_EQ(Haptics::Recorder(), nullptr);
  EXPECT_EQ(Haptics::Backend(), failing);
  platform::CapturingLog log;
  EXPECT_NO_THROW(Haptics::Failure());
  EXPECT_EQ(failing->calls, 1);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "failure not played: motor jammed"));
  Haptics::SetBackend(nullptr);
  ASSERT_TRUE(Haptics::Recorder());
  Haptics::MediumImpact();
  // Still 1: the last impact went to the recorder alone.
  EXPECT_EQ(failing->calls, 1);
}

TEST_F(HapticsTest, ControllerRumbleWithNoControllerDoesNothingAndNeverFails) {
  platform::CapturingLog log;
  if (!Haptics::UseControllerRumble()) GTEST_SKIP() << "no controller support here";
  EXPECT_EQ(Haptics::Recorder(), nullptr);
  // Repeated, so that a complaint coming only after the first play is caught too.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NO_THROW(Haptics::MediumImpact());
    EXPECT_NO_THROW(Haptics::Failure());
  }
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
}

}  // namespace
