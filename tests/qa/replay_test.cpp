// A recording holds what each frame read (time step, screen and touches);
// played back through the input queue it gives the same touches, frame for
// frame, including taps inside one frame and cancelled fingers.

#include <gtest/gtest.h>

#include <sstream>

#include "game/qa/replay.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"

namespace {

using namespace tarnfell::qa;

// Raw samples pushed between frames, as a window would.
class Samples : public platform::InputSource {
 public:
  // Called on every Pump with no check, so it must be set before the first step: calling an empty
  // std::function throws std::bad_function_call.
  std::function<void(platform::InputState&, uint64_t)> script;
  void Pump(platform::InputState& s, uint64_t frame) override { script(s, frame); }
};

// One frame as a component reads it. The touches are copied out during the frame, so two runs can
// be compared after both engines are gone.
struct Seen {
  float dt;
  int width;
  std::vector<platform::Touch> touches;
};

// Adds one Seen per Update, so the length of the list is the number of frames it lived through.
// The list belongs to Play, and the pointer must be set before the first step because Update uses
// it unchecked.
class Watcher : public platform::Component {
 public:
  std::vector<Seen>* seen = nullptr;

 private:
  void Update() override {
    Seen s{platform::Time::unscaledDeltaTime(), platform::Screen::width(), {}};
    for (int i = 0; i < platform::Input::touchCount(); ++i) s.touches.push_back(platform::Input::GetTouch(i));
    seen->push_back(s);
  }
};

// Runs one session and returns a Seen for each time step. The live run and the playback both go
// through here, so they differ only in source, time steps and recording. The screen size outlives
// an engine, and the live script leaves it at 800 x 600, so each run first sets it back to 960 x
// 540.
std::vector<Seen> Play(platform::InputSource& source, const std::vector<float>& dts, std::ostream* record) {
  platform::Screen::SetSize(960, 540);
  platform::Engine engine;
  platform::InputSystem input(engine);
  input.AddSource(&source);
  std::optional<ReplayRecorder> recorder;
  // The header repeats the size set above, and the test reads its seed 7 and scene "Main" back.
  // The recorder is declared after the engine, so it is destroyed first, and it is gone by the
  // time the caller reads the stream.
  if (record) recorder.emplace(engine, *record, ReplayHeader{7, "Main", 960, 540, {}, {}, ""});
  std::vector<Seen> seen;
  engine.CreateObject("Watcher").AddComponent<Watcher>().seen = &seen;
  for (float dt : dts) engine.Step(dt);
  return seen;
}

// Compares exactly, floats included, so a recording that rounded a position or a time step would
// fail. The sizes are asserted before the loops because both lists are indexed together.
void ExpectSame(const std::vector<Seen>& a, const std::vector<Seen>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t f = 0; f < a.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(a[f].dt, b[f].dt);
    EXPECT_EQ(a[f].width, b[f].width);
    ASSERT_EQ(a[f].touches.size(), b[f].touches.size());
    for (size_t i = 0; i < a[f].touches.size(); ++i) {
      EXPECT_EQ(a[f].touches[i].fingerId, b[f].touches[i].fingerId);
      EXPECT_EQ(a[f].touches[i].phase, b[f].touches[i].phase);
      EXPECT_EQ(a[f].touches[i].position, b[f].touches[i].position);
      EXPECT_EQ(a[f].touches[i].deltaPosition, b[f].touches[i].deltaPosition);
    }
  }
}

TEST(Replay, PlaysBackTheSameTouchesTimeStepsAndScreen) {
  Samples live;
  live.script = [](platform::InputState& s, uint64_t frame) {
    switch (frame) {
      case 2: s.PointerDown(0, {100.25f, 200.5f}); s.PointerMove(0, {104, 201}); break;  // moved before shown
      case 3: s.PointerMove(0, {110.125f, 190}); break;
      case 4: s.PointerDown(1, {500, 300}); break;  // a second finger
      case 5: s.PointerUp(0, {111, 191}); break;
      case 6: s.PointerDown(0, {7, 8}); s.PointerUp(0, {9, 9}); break;  // a tap inside one frame
      // Finger 1, down since frame 4, is the only one left to cancel, since finger 0 was lifted in
      // frames 5 and 6. The resize in the same frame is what the width in Seen checks.
      case 8: platform::Screen::SetSize(800, 600); s.PointerMove(1, {520, 310}); s.CancelAll(); break;
      default: break;
    }
  };
  // Uneven steps, as a window gives them.
  const std::vector<float> dts{0.0166f, 0.0171f, 0.0333f, 0.016f, 0.0166f, 0.02f, 0.0167f, 0.0169f, 0.017f, 0.0168f};
  std::ostringstream recording;
  const std::vector<Seen> original = Play(live, dts, &recording);

  std::istringstream in(recording.str());
  const Replay replay = ReadReplay(in, "rec.jsonl");
  EXPECT_EQ(replay.header.seed, 7u);
  EXPECT_EQ(replay.header.scene, "Main");
  EXPECT_TRUE(replay.ended);
  ASSERT_EQ(replay.frames.size(), dts.size());
  std::vector<float> replayed;
  // The playback is stepped with the times read from the recording, after checking that they equal
  // the live ones bit for bit.
  for (const ReplayFrame& f : replay.frames) replayed.push_back(f.dt);
  EXPECT_EQ(replayed, dts);

  ReplayInput back(replay);
  ExpectSame(Play(back, replayed, nullptr), original);
}

TEST(Replay, MalformedRecordingsNameTheLine) {
  const std::string header = "{\"replay\": 1, \"seed\": 1, \"scene\": \"Main\", \"width\": 960, \"height\": 540}\n";
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "empty, not a recording"},
      {"{\"seed\": 1}\n", "rec:1: not a recording"},
      {"{\"replay\": 1, \"seed\": 1, \"scene\": \"Main\", \"width\": 0, \"height\": 540}\n", "rec:1: a screen size"},
      {header + "{\"frame\": 1, \"dt\": 0.1}\n", "rec:2: expected frame 0"},
      {header + "{\"frame\": 0}\n", "rec:2: no \"dt\""},
      {header + "{\"frame\": 0, \"dt\": -1}\n", "must not be negative"},
      {header + "{\"frame\": 0, \"dt\": 0.1, \"touches\": [[0, \"tapped\", 1, 1]]}\n", "unknown touch phase"},
      {header + "{\"frame\": 0, \"dt\": 0.1, \"touches\": [[0, \"began\", 1]]}\n", "a touch is [id, phase, x, y]"},
      {header + "{\"end\": {\"frames\": 0, \"t\": 0}}\n{\"frame\": 0, \"dt\": 0.1}\n", "rec:3: nothing may follow the end line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    try {
      ReadReplay(in, "rec");
      // Reached only when the reader returns without throwing. An exception of another type is not
      // caught here and fails the test through the framework.
      ADD_FAILURE() << "accepted";
    } catch (const ReplayError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
