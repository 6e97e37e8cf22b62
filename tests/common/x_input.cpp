/*
 * Finds a window by running xdotool search on the test's X server, then sends mouse input by
 * running xdotool again. OfProcess and Named both fill an XWindow through Search, and the input
 * methods go through Xdotool, which refuses to run until a window id is known. An XWindow keeps
 * only a pointer to its server, so the server must outlive it.
 */
#include "tests/common/x_input.h"

#include <unistd.h>

namespace tests {
namespace {

// Only a guard against a window that never comes.
constexpr int kWindowGuardMs = 60000;
constexpr int kPollMs = 100;

// Without a newline, find gives npos and substr takes the whole string.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

bool HaveXdotool(const Xvfb& server) {
  // `command` is built into the shell, so this check needs sh.
  return server.Run({"sh", "-c", "command -v xdotool"}).status == 0;
}

::testing::AssertionResult Search(const Xvfb& server, const std::vector<std::string>& query, Child* child,
                                  const std::string& what, std::string& id) {
  if (!server.ok()) return ::testing::AssertionFailure() << "no X server to look for " << what << " on: " << server.error();
  if (!HaveXdotool(server)) return ::testing::AssertionFailure() << "xdotool is not installed (scripts/deps installs it)";
  std::vector<std::string> argv = {"xdotool", "search", "--onlyvisible"};
  argv.insert(argv.end(), query.begin(), query.end());
  // At most 600 tries with a 100 ms sleep after each; the time the searches take is not counted.
  for (int waited = 0; waited < kWindowGuardMs; waited += kPollMs) {
    const ChildResult r = server.Run(argv);
    // A failed or empty search means no window yet. When several match, the first id printed is
    // used.
    if (r.status == 0 && !r.output.empty()) {
      id = FirstLine(r.output);
      return ::testing::AssertionSuccess();
    }
    // Once the child is gone its window cannot come, so there is no point in waiting out the
    // guard. Running has already reaped it, so Wait returns the stored result at once. Named
    // passes no child and has only the guard to end its wait.
    if (child && !child->Running()) {
      const ChildResult end = child->Wait();
      return ::testing::AssertionFailure() << what << " exited with status " << end.status
                                           << " before it showed a window:\n" << end.output;
    }
    usleep(kPollMs * 1000);
  }
  return ::testing::AssertionFailure() << "no visible window of " << what << " within 60 s";
}

}  // namespace

::testing::AssertionResult XWindow::OfProcess(const Xvfb& server, Child& child, XWindow& out) {
  out.server_ = &server;
  if (!child.started()) return ::testing::AssertionFailure() << "the child never ran: " << child.Wait().output;
  return Search(server, {"--pid", std::to_string(child.pid())}, &child, "process " + std::to_string(child.pid()),
                out.id_);
}

::testing::AssertionResult XWindow::Named(const Xvfb& server, const std::string& pattern, XWindow& out) {
  out.server_ = &server;
  return Search(server, {"--name", pattern}, nullptr, "a window named \"" + pattern + "\"", out.id_);
}

::testing::AssertionResult XWindow::Xdotool(const std::vector<std::string>& args) const {
  if (!server_ || id_.empty()) return ::testing::AssertionFailure() << "no window: find it with OfProcess or Named first";
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ChildResult r = server_->Run(argv);
  if (r.status == 0) return ::testing::AssertionSuccess();
  std::string line;
  for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
  return ::testing::AssertionFailure() << line << " failed with status " << r.status << ": " << r.output;
}

::testing::AssertionResult XWindow::MoveMouse(int x, int y) const {
  return Xdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
}

::testing::AssertionResult XWindow::PressButton(int button) const {
  // Names no window, so the press lands wherever the pointer is; call MoveMouse first.
  return Xdotool({"mousedown", std::to_string(button)});
}

::testing::AssertionResult XWindow::ReleaseButton(int button) const {
  return Xdotool({"mouseup", std::to_string(button)});
}

::testing::AssertionResult XWindow::Click(int x, int y, int button) const {
  const std::string b = std::to_string(button);
  // One xdotool run carries out the whole chain, so the move comes before the press and the press
  // before the release.
  return Xdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y), "mousedown", b, "mouseup", b});
}

::testing::AssertionResult XWindow::Drag(int fromX, int fromY, int toX, int toY, int steps, int button) const {
  // With no steps the button would be released where it was pressed.
  if (steps < 1) steps = 1;
  const std::string b = std::to_string(button);
  std::vector<std::string> args = {"mousemove", "--window", id_, std::to_string(fromX), std::to_string(fromY),
                                   "mousedown", b};
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the target: from 100 to 200
    // in 3 steps gives 133, 166, 200.
    const int x = fromX + (toX - fromX) * i / steps, y = fromY + (toY - fromY) * i / steps;
    args.insert(args.end(), {"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
  }
  args.insert(args.end(), {"mouseup", b});
  return Xdotool(args);
}

}  // namespace tests
