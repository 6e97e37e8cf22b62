#pragma once
// Runs the tarnfell program as RunTarnfell does, with resource limits set in
// the child (a file size limit with SIGXFSZ ignored, few file descriptors).

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/tools/run_tool.h"

namespace tests {

struct Limit {
  int resource;  // RLIMIT_FSIZE, RLIMIT_NOFILE, ...
  rlim_t value;  // soft and hard
};

inline ToolRun RunTarnfellWithin(const std::vector<std::string>& args, const std::vector<Limit>& limits) {
  ScratchDir io;
  const std::string out = (io.path() / "out").string(), err = (io.path() / "err").string();
  const std::string program = BinPath("tarnfell").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ToolRun r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::close(o);
    ::close(e);
    ::signal(SIGXFSZ, SIG_IGN);
    for (const Limit& l : limits) {
      const rlimit value{l.value, l.value};
      ::setrlimit(l.resource, &value);
    }
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  if (pid > 0) {
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  r.out = ReadText(out);
  r.err = ReadText(err);
  return r;
}

}  // namespace tests
