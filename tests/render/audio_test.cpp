// Sound without a device: the silent backend keeps time like a real one,
// sources stop with their objects, a missing device is logged once, and the
// procedural clips are sane.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace {

using namespace platform;

AudioClipPtr Tone(float seconds) {
  return std::make_shared<const AudioClip>("tone", std::vector<float>(static_cast<size_t>(seconds * 1000), 0.5f), 1000);
}

class SilentAudioTest : public ::testing::Test {
 protected:
  Engine engine;
  AudioSystem audio{engine, AudioSystem::Mode::Silent};
  AudioSource& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) engine.Step(0.02f);
  }
};

TEST_F(SilentAudioTest, OneShotAtPitchEndsAfterItsLengthOverPitch) {
  source.clip = Tone(1.0f);
  source.pitch = 2.0f;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Run(0.4f);
  EXPECT_TRUE(source.isPlaying());
  Run(0.2f);  // 0.6 s in: a 1 s clip at pitch 2 lasts 0.5 s
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(audio.audible());
}

TEST_F(SilentAudioTest, LoopingMusicPlaysUntilStoppedOrDisabled) {
  source.clip = Tone(0.1f);
  source.loop = true;
  source.Play();
  Run(1.0f);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(2, source.playCount());
}

TEST_F(SilentAudioTest, PlayWithoutClipIsQuietAndOneShotsAreNotTheMainVoice) {
  source.Play();  // no clip
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(0, source.playCount());
  source.PlayOneShot(Clips::Gunshot());
  EXPECT_EQ(1, source.playCount());
  EXPECT_FALSE(source.isPlaying());  // one-shots do not count as the main voice
}

TEST(AudioDevice, MissingDeviceRunsSilentAndLogsOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  CapturingLog log;
  Engine engine;
  {
    AudioSystem first(engine, AudioSystem::Mode::Device);
    EXPECT_FALSE(first.audible());
  }
  AudioSystem second(engine, AudioSystem::Mode::Device);
  EXPECT_FALSE(second.audible());
  EXPECT_EQ(1u, log.Count(LogLevel::Warning));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "runs silent"));
  auto& s = engine.CreateObject("Speaker").AddComponent<AudioSource>();
  s.clip = Clips::Explosion();
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  unsetenv("SDL_AUDIODRIVER");
}

TEST(Clips, ProceduralClipsAreBoundedAndTheMusicLoopsCleanly) {
  const AudioClipPtr clips[] = {Clips::Gunshot(), Clips::Explosion(), Clips::Splash(), Clips::UnlockChime(),
                                Clips::MusicLoop()};
  for (const AudioClipPtr& c : clips) {
    SCOPED_TRACE(c->name());
    ASSERT_FALSE(c->samples().empty());
    float peak = 0;
    for (float v : c->samples()) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);  // audible, not silence
  }
  EXPECT_EQ(Clips::Gunshot().get(), Clips::Gunshot().get());
  const AudioClipPtr music = Clips::MusicLoop();
  EXPECT_NEAR(8.0f, music->length(), 1e-3f);
  // The ends meet at silence, so the loop does not click.
  EXPECT_LT(std::abs(music->samples().front()), 1e-3f);
  EXPECT_LT(std::abs(music->samples().back()), 1e-2f);
}

// A clip from a recipe keeps time before anything reads its samples (a
// headless run never does), works them out once, and holds the length it
// told even when the recipe gets it wrong.
TEST(Clips, ARecipeIsWorkedOutOnceWhenFirstRead) {
  int made = 0;
  auto clip = std::make_shared<const AudioClip>("short", 500, 1000, [&] {
    ++made;
    return std::vector<float>(480, 0.25f);
  });
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(made, 0);
  {
    Engine engine;
    AudioSystem audio{engine, AudioSystem::Mode::Silent};
    AudioSource& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = clip;
    source.Play();
    for (int i = 0; i < 20; ++i) engine.Step(0.02f);
    EXPECT_TRUE(source.isPlaying());
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_FALSE(source.isPlaying());
  }
  EXPECT_EQ(made, 0);
  ASSERT_EQ(clip->samples().size(), 500u);
  EXPECT_EQ(clip->samples().front(), 0.25f);
  EXPECT_EQ(clip->samples().back(), 0.0f);
  (void)clip->samples();
  EXPECT_EQ(made, 1);
}

}  // namespace
