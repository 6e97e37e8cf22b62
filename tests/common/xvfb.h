#pragma once
// A private X server for tests that open windows.
//
//   tests::Xvfb& x = tests::Xvfb::Shared();   // this test process's server, started on first use
//   ASSERT_TRUE(x.Ready());                    // fails naming why the server did not start
//   tests::ChildResult r = x.Run({program, "--window", ...});      // runs a child on it, waits
//   tests::Child game = x.Start({program, "--window", ...});       // or starts one and goes on
//
//   tests::XWindow w;                          // (x_input.h) real mouse input through xdotool
//   ASSERT_TRUE(tests::XWindow::OfProcess(x, game, w));   // waits for the child's visible window
//   ASSERT_TRUE(w.Click(120, 300));            // window pixels from its top-left corner
//   ASSERT_TRUE(w.Drag(100, 100, 300, 200));
//   tests::ChildResult end = game.Stop();      // SIGTERM, as closing the window; then its status
//
// Each server is an Xvfb started with -displayfd: it picks a free display
// itself and reports it once it accepts clients, so parallel tests never race
// for a display number. It takes only clients that hold its cookie (a private
// authority file) and stops when its owner is destroyed or the test process
// dies. Children started through it get DISPLAY and XAUTHORITY for it, no
// WAYLAND_DISPLAY, Mesa's software renderer (LIBGL_ALWAYS_SOFTWARE=1) and
// SDL's silent audio driver; an EnvChanges entry given to Run/Start wins over
// these. On a server that did not start, Run and Start return a child that
// never ran, whose output is the cause, so every use of the display names it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/scratch.h"

namespace tests {

class Xvfb {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    int depth = 24;
  };

  // Starts the server and waits until it takes clients (or has failed).
  explicit Xvfb(Options options);
  Xvfb() : Xvfb(Options{}) {}
  // Stops the server.
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // One 1280x720x24 server for the whole test process, started on first use
  // and stopped at exit. ctest runs each case in its own process, so cases
  // never share a server with another process.
  static Xvfb& Shared();

  bool ok() const { return error_.empty(); }
  // Why the server did not start; empty when it did.
  const std::string& error() const { return error_; }
  // Success, or a failure that names why the server did not start.
  ::testing::AssertionResult Ready() const;

  // ":N", the display the server reports.
  const std::string& display() const { return display_; }
  // The environment a child on this server gets.
  EnvChanges Env() const;

  Child Start(const std::vector<std::string>& argv, const EnvChanges& env = {}) const;
  ChildResult Run(const std::vector<std::string>& argv, const EnvChanges& env = {}) const;

 private:
  ScratchDir dir_;
  pid_t server_ = -1;
  std::string display_;
  std::string authority_;
  std::string error_;
};

}  // namespace tests
