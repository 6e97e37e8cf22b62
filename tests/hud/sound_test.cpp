// Sound assets, the explosion sound chosen by scale, music, and the haptics
// switch with its inverted key.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "game/hud/sound.h"
#include "game/hud/sound_clips.h"
#include "game/hud/vibrations.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "platform/ui/toggle.h"
#include "tests/common/engine_fixture.h"
#include "tests/common/recording_audio.h"
#include "tests/common/scratch.h"

namespace {

using tarnfell::ExplosionSound;
using tarnfell::Sound;
using tarnfell::Vibrations;

// Checks sound from asset to output: the clip an explosion picks for its scale, when effects and
// music start playing, what a bad asset reports, and how the haptics switch is stored. The playing
// tests put a recorder on the engine before the sources exist, then compare what it noted. The
// asset and haptics tests work on process-wide state, the resource root and the settings, so each
// sets up scratch storage first.
TEST(ExplosionSound, TheClipFollowsTheScale) {
  const struct {
    float scale;
    int count, index;
  } cases[] = {
      {0.0f, 3, 1},  {1.0f, 3, 2},  {3.0f, 3, 2},  {-0.5f, 3, 0}, {-4.0f, 3, 0},
      {0.5f, 5, 1},  {3.0f, 5, 4},  {0.99f, 5, 1}, {2.0f, 1, 0},
      {std::numeric_limits<float>::quiet_NaN(), 3, 0}, {std::numeric_limits<float>::infinity(), 3, 2},
  };
  // The rows agree with floor(scale) + 1 held to 0..count - 1: 0.99 gives 1, -0.5 gives 0, and 3
  // of 3 clips gives 4, held to 2. NaN takes the first clip and infinity the last.
  for (const auto& c : cases)
    EXPECT_EQ(ExplosionSound::ClipIndex(c.scale, c.count), c.index) << c.scale << " of " << c.count;
}

// Each time the effect becomes active it plays the clip for the scale it
// has at that moment.
TEST(ExplosionSound, PlaysOnEachActivation) {
  platform::Engine engine;
  tests::RecordingAudio audio(engine);
  platform::GameObject& fx = engine.CreateObject("Explosion", [](platform::GameObject& o) {
    // Inactive before the component is added, so creating the effect does not count as an
    // activation; the empty record below depends on it.
    o.SetActive(false);
    auto& s = o.AddComponent<ExplosionSound>();
    s.audioSource = o.AddComponent<platform::AudioSource>();
    // The order is the index: splash 0, gunshot 1, explosion 2. A scale of 1 therefore plays
    // explosion, and -0.2 plays splash.
    for (const char* c : {"splash", "gunshot", "explosion"})
      s.soundClips.push_back(std::make_shared<Sound>(platform::Clips::ByName(c)));
  });
  EXPECT_TRUE(audio.played().empty());
  fx.transform().SetLocalScale({1, 1, 1});
  fx.SetActive(true);
  fx.SetActive(false);
  // Only x differs from the first activation, so x alone accounts for the change of clip.
  fx.transform().SetLocalScale({-0.2f, 1, 1});
  fx.SetActive(true);
  EXPECT_EQ(audio.clips(), (std::vector<std::string>{"explosion", "splash"}));
}

TEST(PlayMusic, PutsTheMusicOnItsSourceAtTheFirstFrame) {
  platform::Engine engine;
  tests::RecordingAudio audio(engine);
  engine.CreateObject("Music", [](platform::GameObject& o) {
    auto& m = o.AddComponent<tarnfell::PlayMusic>();
    auto& src = o.AddComponent<platform::AudioSource>();
    src.loop = true;
    m.audioSource = src;
    m.music = std::make_shared<Sound>(platform::Clips::MusicLoop());
  });
  // The source and the music are assigned after the component is added, which works because
  // nothing plays until the first step.
  EXPECT_TRUE(audio.played().empty());
  engine.Step(0.02f);
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].clip, "music loop");
  EXPECT_TRUE(audio.played()[0].loop);
}

TEST(SoundAsset, LoadsItsClipAndNamesWhatIsWrong) {
  tests::ScratchDir dir;
  platform::Resources::SetRoot(dir.path());
  // The root outlives the test, so a destructor puts it back even when an exception leaves the
  // body early. Declared after dir, it runs before the directory object is destroyed.
  struct Restore {
    ~Restore() { platform::Resources::SetRoot({}); }
  } restore;
  std::filesystem::create_directories(dir.path() / "Sound");
  const auto write = [&](const char* name, const char* text) { std::ofstream(dir.path() / "Sound" / name) << text; };
  write("Good.json", R"({"clip": "heavy shot"})");
  write("NoClip.json", R"({"sound": "heavy shot"})");
  write("Unknown.json", R"({"clip": "trumpet"})");
  EXPECT_EQ(Sound::Load("Sound/Good")->Clip()->name(), "heavy shot");
  const struct {
    const char* path;
    const char* says;
  } bad[] = {{"Sound/NoClip", "\"clip\""}, {"Sound/Unknown", "trumpet"}, {"Sound/Missing", "Sound/Missing"}};
  // Every message must name both the fault and the asset's path; for the missing file the path is
  // the fault, so both searches look for the same text. Reaching ADD_FAILURE means Load returned
  // instead of throwing.
  for (const auto& b : bad) {
    try {
      Sound::Load(b.path);
      ADD_FAILURE() << b.path << " loaded";
    } catch (const platform::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(b.path), std::string::npos) << e.what();
    }
  }
}

// "Hapitics" is stored inverted: nothing stored or 0 means on, 1 off; the
// toggle shows the switch and stores what it is set to.
TEST(Vibrations, TheHapticsKeyIsInverted) {
  tests::ScratchData data;
  EXPECT_TRUE(Vibrations::active()) << "a fresh install vibrates";
  Vibrations::active(false);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(platform::Settings().GetInt("Hapitics", -1), 1);
  EXPECT_FALSE(Vibrations::active());
  Vibrations::active(true);
  EXPECT_EQ(platform::Settings().GetInt("Hapitics", -1), 0);

  // Each call reads the switch afresh: off silences both patterns.
  platform::Haptics::SetBackend(nullptr);
  const auto rec = platform::Haptics::Recorder();
  Vibrations::Vibrate();
  Vibrations::VibrateFailure();
  Vibrations::active(false);
  Vibrations::Vibrate();
  Vibrations::VibrateFailure();
  // Four calls but two entries: the pair made after the switch went off left nothing.
  EXPECT_EQ(rec->played(), (std::deque<platform::HapticPreset>{platform::HapticPreset::MediumImpact,
                                                                platform::HapticPreset::Failure}));
  // Stored before the toggle exists, so the toggle has to come up off by reading the key.
  platform::Settings().SetInt("Hapitics", 1);

  platform::Engine engine;
  tarnfell::ToggleVibration* tv = nullptr;
  platform::Toggle* toggle = nullptr;
  engine.CreateObject("Haptics", [&](platform::GameObject& o) {
    toggle = &o.AddComponent<platform::Toggle>();
    tv = &o.AddComponent<tarnfell::ToggleVibration>();
    toggle->onValueChanged.Add(tv, &tarnfell::ToggleVibration::Set);
  });
  EXPECT_FALSE(toggle->isOn());
  // Changing the toggle raises onValueChanged, which reaches Set through the listener added above
  // and writes 0, the inverted form of on.
  toggle->SetIsOn(true);
  EXPECT_EQ(platform::Settings().GetInt("Hapitics", -1), 0);
  EXPECT_TRUE(Vibrations::active());
}

}  // namespace
