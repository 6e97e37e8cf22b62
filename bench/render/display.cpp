/*
 * Finds a display for the benchmark. A non-empty DISPLAY is used as it is; otherwise the
 * constructor forks an Xvfb child and waits for its socket to appear before putting the new number
 * into DISPLAY. The destructor stops only a child started here, which a positive xvfb_ marks.
 */
#include "bench/render/display.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

Display::Display() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    ok_ = true;
    return;
  }
  // A display number unlikely to be taken, with its socket free.
  int number = 90 + static_cast<int>(getpid() % 100);
  auto socketOf = [](int n) {
    std::string s = "/tmp/.X11-unix/X";
    s += std::to_string(n);
    return s;
  };
  while (std::filesystem::exists(socketOf(number))) ++number;
  std::string name = ":";
  name += std::to_string(number);
  xvfb_ = fork();
  if (xvfb_ == 0) {
    execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit keeps the child from running the parent's exit handlers
    // or flushing its copied stdio buffers.
    _exit(127);
  }
  if (xvfb_ < 0) {
    error_ = "cannot start Xvfb";
    return;
  }
  const std::string socket = socketOf(number);
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::exists(socket)) {
      setenv("DISPLAY", name.c_str(), 1);
      ok_ = true;
      return;
    }
    int status = 0;
    if (waitpid(xvfb_, &status, WNOHANG) == xvfb_) {
      // The child is already reaped, so the destructor must not signal its old pid.
      xvfb_ = -1;
      error_ = "Xvfb exited at start (is it installed? scripts/deps installs xvfb)";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  error_ = "Xvfb did not open " + socket;
}

Display::~Display() {
  if (xvfb_ > 0) {
    kill(xvfb_, SIGTERM);
    waitpid(xvfb_, nullptr, 0);
  }
}

}  // namespace bench
