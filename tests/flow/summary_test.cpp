/*
 * Drives the summary lines, the slow-motion blend and the white overlay through engine frames and
 * checks what they show. The counting tests go through Follow, which builds a list, adds one line
 * and steps the engine until the line's routines end, keeping a Trace of texts and scales. Later
 * tests build their own objects and step them directly, since they look at pulses, a missing list,
 * time scale or instance ownership instead of a text sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hud/end_text.h"
#include "game/hud/end_text_list.h"
#include "game/hud/ending_post_process.h"
#include "game/hud/white_overlay.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace {

using tarnfell::EndText;

class SummaryTest : public tests::FlowFixture {
 protected:
  // What one line shows, frame by frame: each new text, and the scale
  // history between texts.
  struct Trace {
    // The three vectors run in parallel: entry i of each belongs to the same text.
    std::vector<std::string> texts;
    std::vector<float> peaks;        // largest scale while each text showed
    std::vector<float> scaleAtText;  // scale when each new text appeared
    bool finished = false;
  };

  // Makes the list and sets its template before calling Add, which is handed no list and must find
  // this one. A step or scaleSpeed reaches the line only through that template.
  Trace Follow(int value, const std::string& prefix, const std::string& suffix, int step,
               float scaleSpeed = 2.0f, float dt = 0.02f) {
    auto& list = engine->CreateObject("List").AddComponent<tarnfell::EndTextList>();
    list.textTemplate = tests::EndLineTemplate(scaleSpeed, step);
    auto line = tarnfell::EndTextList::Add(value, prefix, suffix);
    EXPECT_TRUE(line);
    EXPECT_EQ(&line->transform().parent()->gameObject(), &list.gameObject());
    Trace t;
    auto note = [&] {
      const std::string now = line->text->text;
      const float scale = line->transform().localScale().x;
      // A new entry starts only when the text changes, so a value written twice in a row adds
      // nothing and its frames count toward the same peak.
      if (t.texts.empty() || t.texts.back() != now) {
        t.texts.push_back(now);
        t.peaks.push_back(scale);
        t.scaleAtText.push_back(scale);
      }
      t.peaks.back() = std::max(t.peaks.back(), scale);
    };
    // Taken before the first Step, so the opening text and its scale are in the trace.
    note();
    // The cap ends a count that never finishes; finished then stays false and the caller's ASSERT
    // reports it.
    for (int i = 0; i < 200000 && line->runningRoutineCount() > 0; ++i) {
      engine->Step(dt);
      note();
    }
    t.finished = line->runningRoutineCount() == 0;
    return t;
  }
};

std::string Coins(int n) { return EndText::Format("+$ ", std::to_string(n), ""); }

// 150 / 20 is 7 in whole numbers, so the count runs 0, 7, ... 147. The next step would be 154,
// past the value, so the last text is 150 itself.
TEST_F(SummaryTest, CountsUpInStepsAndEndsOnTheValue) {
  const Trace t = Follow(150, "+$ ", "", 20);
  ASSERT_TRUE(t.finished);
  std::vector<std::string> expected;
  for (int n = 0; n <= 147; n += 7) expected.push_back(Coins(n));
  expected.push_back(Coins(150));
  EXPECT_EQ(t.texts, expected);
  // The expected texts come from Format itself, so this literal is what pins the spacing and the
  // absence of a trailing space.
  EXPECT_EQ(t.texts.back(), "+$ 150");
}

// 12 / 20 rounds down to 0, yet the count must still advance, by one each time.
TEST_F(SummaryTest, ASmallValueCountsByOnes) {
  const Trace t = Follow(12, "", "Kills", 20);
  ASSERT_TRUE(t.finished);
  ASSERT_EQ(t.texts.size(), 13u);  // 0..12; the final 12 shows no change
  for (int n = 0; n <= 12; ++n) EXPECT_EQ(t.texts[n], EndText::Format("", std::to_string(n), "Kills"));
  EXPECT_EQ(t.texts[12], "12 Kills");
}

TEST_F(SummaryTest, OneStepJumpsStraightToTheValue) {
  const Trace t = Follow(150, "", "", 1);
  ASSERT_TRUE(t.finished);
  EXPECT_EQ(t.texts, (std::vector<std::string>{"0", "150"}));
}

// The finer 0.01 s frame samples the scale closely enough for a peak to be seen between 1.18 and
// 1.2; the small margin above 1.2 allows for float rounding.
TEST_F(SummaryTest, EveryNumberPulsesFromOneToOnePointTwoAndBack) {
  const Trace t = Follow(5, "", "", 20, 2.0f, 0.01f);
  ASSERT_TRUE(t.finished);
  ASSERT_EQ(t.texts.size(), 6u);
  // The first "0" shows for the opening pause and its own pulse.
  for (size_t i = 0; i < t.texts.size(); ++i) {
    SCOPED_TRACE(t.texts[i]);
    EXPECT_FLOAT_EQ(t.scaleAtText[i], 1.0f);
    EXPECT_GT(t.peaks[i], 1.18f);
    EXPECT_LE(t.peaks[i], 1.2f + 1e-5f);
  }
}

TEST_F(SummaryTest, ZeroShowsZeroPulsesOnceAndEnds) {
  auto& list = engine->CreateObject("List").AddComponent<tarnfell::EndTextList>();
  list.textTemplate = tests::EndLineTemplate(2.0f, 20);
  auto line = tarnfell::EndTextList::Add(0, "+$ ", "");
  int pulses = 0;
  bool up = false;
  for (int i = 0; i < 1000 && line->runningRoutineCount() > 0; ++i) {
    engine->Step(0.02f);
    const float s = line->transform().localScale().x;
    // One pulse stays above 1.1 for several frames; the flag counts it once and is cleared only
    // when the scale is back at exactly 1.
    if (!up && s > 1.1f) ++pulses, up = true;
    if (s == 1.0f) up = false;
    EXPECT_EQ(line->text->text, "+$ 0");
  }
  // Tells a line that ended from one that ran into the 1000-frame limit.
  EXPECT_EQ(line->runningRoutineCount(), 0u);
  EXPECT_EQ(pulses, 1);
  EXPECT_EQ(line->transform().localScale().x, 1.0f);
}

TEST_F(SummaryTest, AddWithoutAListLogsAndShowsNothing) {
  EXPECT_FALSE(tarnfell::EndTextList::Add(5, "", "Kills"));
  EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "EndTextList"));
}

TEST_F(SummaryTest, FinalTextPrintsWholeValuesWithoutDecimals) {
  EXPECT_EQ(EndText::FormatFloat(150.0f), "150");
  EXPECT_EQ(EndText::FormatFloat(0.0f), "0");
  EXPECT_EQ(EndText::FormatFloat(2.5f), "2.5");
}

TEST_F(SummaryTest, SlowMotionBlendsTheVolumeInOverEightRealSeconds) {
  auto& o = engine->CreateObject("Post");
  auto& ending = o.AddComponent<tarnfell::EndingPostProcess>();
  // With a straight curve from 0 to 1 the weight equals the progress t, so the checks below read t
  // directly.
  ending.volumeWeightCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  auto& volumeObject = engine->CreateObject("Volume");
  auto& volume = volumeObject.AddComponent<platform::PostProcessVolume>();
  volume.weight = 0;
  auto& sound = engine->CreateObject("Sound");
  // The source sits under the volume's object, not the routine's own, and must be found and played
  // there.
  sound.transform().SetParent(&volumeObject.transform());
  platform::AudioSystem audio(*engine, platform::AudioSystem::Mode::Silent);
  auto& source = sound.AddComponent<platform::AudioSource>();
  source.clip = std::make_shared<platform::AudioClip>("Whoosh", std::vector<float>(4410, 0.0f));
  // The routine runs up to its first wait here, so the sound has played before any frame has
  // passed.
  ending.StartCoroutine(ending.EnablePostProcessRoutine(volume));
  EXPECT_EQ(volume.weight, 0.0f);
  EXPECT_EQ(engine->timeScale(), 1.0f);
  EXPECT_EQ(source.playCount(), 1);
  // Real frames of 0.5 s: t grows by 1/16 per frame whatever the time scale.
  Run(4, 0.5f);
  // Four frames of 0.5 s are 2 of 8 seconds: t is 0.25 and the time scale 1 - 0.25. At t = 1 it
  // ends on 0.00001, not on zero.
  EXPECT_FLOAT_EQ(volume.weight, 0.25f);
  EXPECT_FLOAT_EQ(engine->timeScale(), 0.75f);
  Run(11, 0.5f);
  EXPECT_FLOAT_EQ(volume.weight, 15.0f / 16.0f);
  EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f / 16.0f);
  Run(1, 0.5f);
  EXPECT_FLOAT_EQ(engine->timeScale(), 0.00001f);
  EXPECT_EQ(ending.runningRoutineCount(), 0u);
}

TEST_F(SummaryTest, OneWhiteOverlayAtATime) {
  auto make = [&](const char* name) {
    auto& o = engine->CreateObject(name);
    auto& anim = o.AddComponent<platform::Animator>();
    auto& overlay = o.AddComponent<tarnfell::WhiteOverlay>();
    overlay.animator = anim;
    // A handle, because a refused overlay is gone when the caller looks, and the handle then reads
    // as empty.
    return platform::Handle<tarnfell::WhiteOverlay>(overlay);
  };
  auto first = make("First");
  auto second = make("Second");
  EXPECT_EQ(tarnfell::WhiteOverlay::instance, first.get());
  EXPECT_FALSE(second);
  first->Show();
  EXPECT_EQ(first->animator->TriggerCount("Show"), 1);
  // Once the live one is gone, the next becomes the instance.
  engine->Destroy(first->gameObject());
  // No frame runs after the Destroy, so the place must be free at once.
  auto third = make("Third");
  EXPECT_TRUE(third);
  EXPECT_EQ(tarnfell::WhiteOverlay::instance, third.get());
}

}  // namespace
