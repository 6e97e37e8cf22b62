#pragma once
// A display for the benchmark: the one in DISPLAY, or an Xvfb it starts and
// stops itself.

#include <string>
#include <sys/types.h>

namespace bench {

class Display {
 public:
  // Starts Xvfb when DISPLAY is unset; ok() is false when that fails.
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  pid_t xvfb_ = -1;
  bool ok_ = false;
  std::string error_;
};

}  // namespace bench
