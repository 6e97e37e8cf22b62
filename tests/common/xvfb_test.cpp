// The private X server and child fixtures the window tests stand on: a
// fault here shows up as a flaky or silently skipped render test elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tests/common/child_process.h"
#include "tests/common/scratch.h"
#include "tests/common/x_input.h"
#include "tests/common/xvfb.h"

namespace {

// "KEY=value" lines, as xdotool's --shell prints them.
std::map<std::string, std::string> ShellVars(const std::string& text) {
  // The cut is at the first '=', so "A=b=c" gives A the value "b=c". Lines without '=' are
  // skipped, and a repeated key keeps its last value.
  std::map<std::string, std::string> vars;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (const auto eq = line.find('='); eq != std::string::npos) vars[line.substr(0, eq)] = line.substr(eq + 1);
  return vars;
}

TEST(Child, ReportsStatusAndOutputOfWhatItRan) {
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    // An entry with '=' sets a variable and a bare name removes it. The last case gives B both
    // ways, "B=2" and then "B", and the child must see it unset.
    tests::EnvChanges env;
    int status;
    std::vector<std::string> output;
  };
  // A program that cannot be run still counts as started: the failure arrives as status 127 from
  // Wait. A death by signal is reported as 128 plus its number, so SIGTERM gives 143.
  const Case cases[] = {
      {"exit code, both streams", {"sh", "-c", "echo to-out; echo to-err >&2; exit 3"}, {}, 3, {"to-out", "to-err"}},
      {"killed by a signal", {"sh", "-c", "kill -TERM $$"}, {}, 128 + 15, {}},
      {"no such program", {"tarnfell-no-such-program"}, {}, 127, {"cannot run the program"}},
      {"environment set and removed", {"sh", "-c", "echo A=$A B=${B-unset}"}, {"A=1", "B=2", "B"}, 0, {"A=1 B=unset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tests::Child child = tests::Child::Start(c.argv, c.env);
    ASSERT_TRUE(child.started());
    const tests::ChildResult r = child.Wait();
    EXPECT_EQ(c.status, r.status) << r.output;
    for (const std::string& text : c.output) EXPECT_NE(std::string::npos, r.output.find(text)) << r.output;
  }
}

TEST(Child, StopSignalsARunningChildAndLeavesAnExitedOneAlone) {
  tests::Child sleeper = tests::Child::Start({"sleep", "600"});
  ASSERT_TRUE(sleeper.Running());
  EXPECT_EQ(128 + 15, sleeper.Stop().status);
  EXPECT_FALSE(sleeper.Running());

  tests::Child done = tests::Child::Start({"sh", "-c", "exit 5"});
  done.Wait();
  // Wait has already collected the exit, so Stop must hand back the stored 5, not 143.
  EXPECT_EQ(5, done.Stop().status);
}

TEST(Xvfb, ServersSideBySideEachAnswerOnTheirOwnDisplay) {
  tests::Xvfb small({640, 480, 24}), large({800, 600, 24});
  ASSERT_TRUE(small.Ready());
  ASSERT_TRUE(large.Ready());
  EXPECT_NE(small.display(), large.display());
  for (const auto& [server, size] : {std::pair{&small, "640 480"}, std::pair{&large, "800 600"}}) {
    const tests::ChildResult r = server->Run({"xdotool", "getdisplaygeometry"});
    EXPECT_EQ(0, r.status) << r.output;
    EXPECT_EQ(std::string(size) + "\n", r.output) << server->display();
  }
}

TEST(Xvfb, RefusesClientsWithoutItsCookie) {
  tests::Xvfb& x = tests::Xvfb::Shared();
  ASSERT_TRUE(x.Ready());
  tests::ScratchDir dir;
  // The scratch directory is new, so "none" does not exist and the client has no cookie to show.
  // Without the Ready check a dead server would pass this test.
  const tests::ChildResult r =
      x.Run({"xdotool", "getdisplaygeometry"}, {"XAUTHORITY=" + (dir.path() / "none").string()});
  EXPECT_NE(0, r.status) << r.output;
}

TEST(Xvfb, AServerThatCannotStartNamesTheCauseAtEveryUse) {
  struct Case {
    const char* what;
    tests::Xvfb::Options options;
    const char* path;  // PATH while the server starts; null leaves it
    std::string cause;
  };
  const Case cases[] = {
      {"a screen it cannot make", {640, 480, 7}, nullptr, "Xvfb exited before it took clients"},
      {"no Xvfb to run", {640, 480, 24}, "/nonexistent", "Xvfb is not installed"},
  };
  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server starts in the constructor, so PATH is changed around that line alone and restored
    // before the checks, where a failure could leave it changed.
    if (c.path) setenv("PATH", c.path, 1);
    tests::Xvfb x(c.options);
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(x.ok());
    const ::testing::AssertionResult ready = x.Ready();
    EXPECT_FALSE(ready);
    EXPECT_NE(std::string::npos, std::string(ready.message()).find(c.cause)) << ready.message();
    const tests::ChildResult r = x.Run({"xdotool", "getdisplaygeometry"});
    // -1 lies outside the 0 to 255 a finished child can report, so a run that never happened
    // cannot be mistaken for one that failed.
    EXPECT_EQ(-1, r.status);
    EXPECT_NE(std::string::npos, r.output.find(c.cause)) << r.output;
  }
}

class XWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.Ready()); }
  tests::Xvfb& x_ = tests::Xvfb::Shared();
  tests::ScratchDir dir_;
};

TEST_F(XWindowTest, FindsTheChildsWindowAndPutsThePointerInsideIt) {
  // Leak detection is off because a leak report would change the exit status, and the test expects
  // 0 at the end.
  tests::Child game = x_.Start({TF_TARNFELL_PROGRAM, "--window", "--scene", "demo", "--width", "320", "--height",
                                "180", "--data-dir", dir_.path().string()},
                               {"ASAN_OPTIONS=detect_leaks=0"});
  tests::XWindow window;
  ASSERT_TRUE(tests::XWindow::OfProcess(x_, game, window));
  ASSERT_TRUE(window.MoveMouse(30, 40));

  const tests::ChildResult where = x_.Run({"xdotool", "getmouselocation", "--shell"});
  const tests::ChildResult geometry = x_.Run({"xdotool", "getwindowgeometry", "--shell", window.id()});
  ASSERT_EQ(0, where.status) << where.output;
  ASSERT_EQ(0, geometry.status) << geometry.output;
  auto pointer = ShellVars(where.output), win = ShellVars(geometry.output);
  EXPECT_EQ(window.id(), pointer["WINDOW"]) << where.output;
  // The pointer is reported in screen coordinates while MoveMouse takes window ones, so the
  // window's origin is added: with the window at X=100, the pointer must be at 130.
  EXPECT_EQ(std::atoi(win["X"].c_str()) + 30, std::atoi(pointer["X"].c_str())) << geometry.output << where.output;
  EXPECT_EQ(std::atoi(win["Y"].c_str()) + 40, std::atoi(pointer["Y"].c_str())) << geometry.output << where.output;
  EXPECT_TRUE(window.Drag(30, 40, 200, 100, 4));
  EXPECT_TRUE(window.Click(160, 90));
  // Unlike the sleeping child above, which died with 143, the game has to answer the stop request
  // by ending normally.
  EXPECT_EQ(0, game.Stop().status);
}

TEST_F(XWindowTest, AChildThatExitsBeforeItsWindowIsReportedWithItsOutput) {
  tests::Child child = x_.Start({"sh", "-c", "echo no window here; exit 4"});
  tests::XWindow window;
  // The failure must carry both the child's status and its output. The window object stays unset,
  // so using it afterwards has to fail too.
  const ::testing::AssertionResult found = tests::XWindow::OfProcess(x_, child, window);
  EXPECT_FALSE(found);
  EXPECT_NE(std::string::npos, std::string(found.message()).find("status 4")) << found.message();
  EXPECT_NE(std::string::npos, std::string(found.message()).find("no window here")) << found.message();
  EXPECT_FALSE(window.MoveMouse(1, 1));
}

}  // namespace
