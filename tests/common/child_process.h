#pragma once
// A program a test starts and waits for: no shell in between (so its pid is
// the program's own, for signals and window lookups), its output collected in
// a file (so a chatty child never blocks on a full pipe), and killed if the
// test process dies first.

#include <string>
#include <sys/types.h>
#include <vector>

namespace tests {

struct ChildResult {
  // The exit code; 128 + N when killed by signal N; -1 when it never ran.
  int status = -1;
  // Standard output and standard error, interleaved as written.
  std::string output;
};

// Environment changes for a child: "NAME=value" sets NAME, a bare "NAME"
// removes it; later entries win.
using EnvChanges = std::vector<std::string>;

class Child {
 public:
  Child() = default;
  // Starts argv[0] (looked up in PATH) with this process's environment plus
  // `env`, standard input from /dev/null. Check started() or Wait()'s output.
  static Child Start(const std::vector<std::string>& argv, const EnvChanges& env = {});
  // A child that never ran, whose Wait() reports `why` with status -1.
  static Child Failed(std::string why);

  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Kills a child still running and removes its output file.
  ~Child();

  bool started() const { return pid_ > 0 || done_; }
  pid_t pid() const { return pid_; }
  // True until the child has exited (reaps it when it has).
  bool Running();
  // What it has written so far.
  std::string Output() const;
  // Waits for the child to exit.
  ChildResult Wait();
  // Sends `signal` (SIGTERM by default) and waits; a child that has already
  // exited gets no signal.
  ChildResult Stop(int signal = 15);

 private:
  void Reap(int waitStatus);
  void Release();

  pid_t pid_ = -1;
  bool done_ = false;
  std::string outputPath_;
  ChildResult result_;
};

}  // namespace tests
