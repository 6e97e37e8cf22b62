// Scripted input reaches the game through the same input queue as the
// mouse: each line takes effect on the frame it names, counted from 0 as the
// event log counts, and the finger keeps its state between lines.

#include <gtest/gtest.h>

#include <sstream>

#include "game/qa/input_script.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace {

using platform::TouchPhase;
using tarnfell::qa::InputScriptError;
using tarnfell::qa::ReadInputScript;

// What finger 0 looked like in each frame, as a component reads it.
class TouchWatcher : public platform::Component {
 public:
  std::vector<std::string> seen;

 private:
  void Update() override {
    if (platform::Input::touchCount() == 0) {
      seen.push_back("-");
      return;
    }
    const platform::Touch t = platform::Input::GetTouch(0);
    const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::ostringstream s;
    s << names[static_cast<int>(t.phase)] << " " << t.position.x << "," << t.position.y;
    seen.push_back(s.str());
  }
};

std::vector<std::string> Play(const std::string& script, int frames) {
  std::istringstream in(script);
  platform::ScriptedInput input = ReadInputScript(in, "script.jsonl");
  platform::Engine engine;
  platform::InputSystem system(engine);
  system.AddSource(&input);
  auto& watcher = engine.CreateObject("Watcher").AddComponent<TouchWatcher>();
  // Start runs on the first frame, before Update, so frame 0 is seen too.
  engine.RunFrames(frames, 1.0f / 60.0f);
  return watcher.seen;
}

TEST(InputScript, EachLineActsOnItsFrameAndTheFingerKeepsItsState) {
  const std::string script =
      "{\"frame\": 1, \"x\": 100, \"y\": 50, \"down\": true}\n"
      "\n"
      "{\"frame\": 3, \"x\": 100, \"y\": 50, \"down\": true}\n"   // same place: still held
      "{\"frame\": 4, \"x\": 130, \"y\": 60, \"down\": true}\n"   // a move
      "{\"frame\": 6, \"x\": 140, \"y\": 60, \"down\": false}\n"  // lifted where it ends
      "{\"frame\": 7, \"x\": 300, \"y\": 300, \"down\": false}\n" // up and away: nothing
      "{\"frame\": 8, \"x\": 10, \"y\": 20, \"down\": true}\n"
      "{\"frame\": 8, \"x\": 10, \"y\": 20, \"down\": false}\n";  // a tap within one frame
  const std::vector<std::string> want{
      "-",          "began 100,50", "stationary 100,50", "stationary 100,50", "moved 130,60",
      "stationary 130,60", "ended 140,60", "-", "began 10,20", "ended 10,20", "-"};
  EXPECT_EQ(Play(script, 11), want);
}

TEST(InputScript, BadLinesNameTheFileTheLineAndTheFault) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"{\"frame\": 0, \"x\": 1, \"y\": 1, \"down\": true\n", "script.jsonl:1: not JSON"},
      {"[1, 2]\n", "script.jsonl:1: each line must be a JSON object"},
      {"{\"x\": 1, \"y\": 1, \"down\": true}\n", "\"frame\" must be a whole number from 0"},
      {"{\"frame\": -1, \"x\": 1, \"y\": 1, \"down\": true}\n", "\"frame\" must be a whole number from 0"},
      {"{\"frame\": 1.5, \"x\": 1, \"y\": 1, \"down\": true}\n", "\"frame\" must be a whole number from 0"},
      {"{\"frame\": 0, \"x\": \"1\", \"y\": 1, \"down\": true}\n", "\"x\" must be a number"},
      {"{\"frame\": 0, \"x\": 1, \"down\": true}\n", "\"y\" must be a number"},
      {"{\"frame\": 0, \"x\": 1, \"y\": 1, \"down\": 1}\n", "\"down\" must be true or false"},
      {"{\"frame\": 5, \"x\": 1, \"y\": 1, \"down\": true}\n{\"frame\": 4, \"x\": 1, \"y\": 1, \"down\": false}\n",
       "script.jsonl:2: frame 4 comes after frame 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::istringstream in(c.script);
    try {
      ReadInputScript(in, "script.jsonl");
      ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
