// A run recorded in a real window, played with a real mouse (through the
// X server, as a player's would be), replays headless into the same game:
// the same event log, line for line, from the recorded time steps and
// touches.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "tests/common/x_input.h"
#include "tests/common/xvfb.h"
#include "tests/tools/run_tool.h"

namespace tests {
namespace {

TEST(RecordWindow, AWindowedRunWithTheMouseReplaysHeadlessIntoTheSameGame) {
  Xvfb& x = Xvfb::Shared();
  ASSERT_TRUE(x.Ready());
  ScratchDir dir;
  const auto p = [&](const char* name) { return (dir.path() / name).string(); };
  Child game = x.Start({BinPath("tarnfell").string(), "--window", "--scene", "Main", "--width", "640", "--height",
                        "360", "--data-dir", p("data"), "--record", p("run.replay"), "--trace", p("window.jsonl")},
                       {"ASAN_OPTIONS=detect_leaks=0"});
  XWindow window;
  ASSERT_TRUE(XWindow::OfProcess(x, game, window));
  // The gun is manned once the opening camera move has started the game a
  // second time; the log shows it as it happens.
  const auto started = [&] {
    size_t starts = 0;
    for (const std::string& line : ReadLines(p("window.jsonl"))) starts += Contains(line, "\"start_game\"");
    return starts >= 2;
  };
  for (int i = 0; i < 600 && !started() && game.Running(); ++i) usleep(100 * 1000);
  ASSERT_TRUE(started()) << game.Output();
  // A held drag across the middle of the screen turns the gun and fires it:
  // held until the log shows shots, then a tap.
  const auto shots = [&] {
    const std::vector<std::string> lines = ReadLines(p("window.jsonl"));
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return Contains(l, "\"shot\""); });
  };
  ASSERT_TRUE(window.MoveMouse(320, 180));
  ASSERT_TRUE(window.PressButton());
  for (int i = 0; i < 600 && shots() < 3 && game.Running(); ++i) {
    ASSERT_TRUE(window.MoveMouse(320 + (i % 40) * 2, 180 - (i % 40)));
    usleep(50 * 1000);
  }
  ASSERT_TRUE(window.ReleaseButton());
  ASSERT_TRUE(window.Click(300, 200));
  const ChildResult ended = game.Stop();
  ASSERT_EQ(ended.status, 0) << ended.output;

  const std::vector<std::string> recorded = ReadLines(p("run.replay"));
  ASSERT_GT(recorded.size(), 2u);
  EXPECT_TRUE(Contains(ReadText(p("run.replay")), "\"began\"")) << "the mouse was recorded as touches";
  const std::vector<std::string> first = ReadLines(p("window.jsonl"));
  EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const std::string& l) { return Contains(l, "\"shot\""); }))
      << "the mouse fired the gun";

  const ToolRun replayed = RunTarnfell({"--replay", p("run.replay"), "--trace", p("replay.jsonl")});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(ReadLines(p("replay.jsonl")), first);
  EXPECT_TRUE(Contains(replayed.out, "scene Main: " + std::to_string(recorded.size() - 2) + " frames"))
      << replayed.out;
}

}  // namespace
}  // namespace tests
