/*
 * RunTarnfell starts the program with its two output streams sent to scratch files, waits for it
 * to end and reads the files back into a ToolRun. Using files means the program cannot stall on a
 * full pipe while nobody reads. The wait has no time limit, so arguments must lead to a run that
 * ends by itself.
 */
#pragma once
// Runs the tarnfell program with an argument list (no shell) and collects its
// exit status, standard output and standard error.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/scratch.h"

extern char** environ;

namespace tests {

struct ToolRun {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out, err;
};

// A file that cannot be opened reads as empty text, so a missing output shows up in the caller's
// checks and not here.
inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline ToolRun RunTarnfell(const std::vector<std::string>& args) {
  ScratchDir io;
  const std::string out = (io.path() / "out").string(), err = (io.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string program = BinPath("tarnfell").string();
  // The pointers lead into program and args, which outlive the spawn; the list must end with a
  // null pointer.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ToolRun r;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = ReadText(out);
  r.err = ReadText(err);
  return r;
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace tests
