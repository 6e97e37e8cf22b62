/*
 * Runs a program as a direct child through fork and execvpe, with both of its output streams sent
 * to a temporary file that the parent reads back. Start builds the Child; Running polls and Wait
 * blocks, and whichever sees the exit first goes through Reap, which stores the status and output
 * in result_. From then on done_ is set, so later calls answer from result_ and never wait on the
 * pid again. Destruction and move assignment go through Release, which kills and reaps a child
 * still running and deletes the file.
 */
#include "tests/common/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tests {
namespace {

std::vector<std::string> MergedEnvironment(const EnvChanges& changes) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Applied in order on top of the inherited variables, so {"A=1", "A", "A=2"} ends with A=2. The
  // split is at the first '=', so values may contain more of them.
  for (const std::string& change : changes) {
    const auto eq = change.find('=');
    if (eq == std::string::npos)
      vars.erase(change);
    else
      vars[change.substr(0, eq)] = change.substr(eq + 1);
  }
  std::vector<std::string> out;
  out.reserve(vars.size());
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

// The pointers borrow the buffers of `strings`, which must stay alive and unchanged until exec.
// The closing null marks the end of the array for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

Child Child::Start(const std::vector<std::string>& argv, const EnvChanges& env) {
  if (argv.empty()) return Failed("no program to start");
  std::string path = (std::filesystem::temp_directory_path() / "tarnfell-child-XXXXXX").string();
  // Replaces the XXXXXX in `path` with the name it chose, so `path` is the real file afterwards.
  const int out = mkostemp(path.data(), O_CLOEXEC);
  if (out < 0) return Failed("cannot make an output file for " + argv[0] + ": " + std::strerror(errno));

  // Everything the child needs is built before fork: after it, only
  // async-signal-safe calls.
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = MergedEnvironment(env);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(envs);
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid == 0) {
    // Dies with the test, so a crashed or timed-out test leaves nothing behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come; a changed parent
    // pid shows that.
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    // Descriptors 1 and 2 share one file offset, so neither stream overwrites the other. The
    // copies dup2 makes stay open across exec.
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
    execvpe(argp[0], argp.data(), envp.data());
    const char msg[] = "cannot run the program\n";
    [[maybe_unused]] auto n = write(2, msg, sizeof msg - 1);
    _exit(127);
  }
  close(out);
  if (pid < 0) {
    std::filesystem::remove(path);
    return Failed("cannot fork for " + argv[0] + ": " + std::strerror(errno));
  }
  Child c;
  c.pid_ = pid;
  c.outputPath_ = path;
  return c;
}

Child Child::Failed(std::string why) {
  Child c;
  c.done_ = true;
  c.result_.status = -1;
  c.result_.output = std::move(why);
  return c;
}

Child::Child(Child&& other) noexcept { *this = std::move(other); }

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    Release();
    // Leaves `other` with no pid and no path, so its destructor kills and deletes nothing.
    pid_ = std::exchange(other.pid_, -1);
    done_ = std::exchange(other.done_, false);
    outputPath_ = std::exchange(other.outputPath_, {});
    result_ = std::exchange(other.result_, {});
  }
  return *this;
}

Child::~Child() { Release(); }

void Child::Release() {
  if (pid_ > 0 && !done_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (!outputPath_.empty()) {
    std::error_code ec;
    std::filesystem::remove(outputPath_, ec);
  }
  pid_ = -1;
  done_ = false;
  outputPath_.clear();
}

// A child killed by signal 9 gets status 137.
void Child::Reap(int waitStatus) {
  done_ = true;
  if (WIFEXITED(waitStatus))
    result_.status = WEXITSTATUS(waitStatus);
  else if (WIFSIGNALED(waitStatus))
    result_.status = 128 + WTERMSIG(waitStatus);
  result_.output = Output();
}

bool Child::Running() {
  if (done_ || pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) Reap(status);
  return !done_;
}

std::string Child::Output() const {
  if (outputPath_.empty()) return result_.output;
  std::ifstream in(outputPath_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ChildResult Child::Wait() {
  if (!done_ && pid_ > 0) {
    int status = 0;
    pid_t r;
    do r = waitpid(pid_, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid_)
      Reap(status);
    else
      done_ = true;
  }
  return result_;
}

ChildResult Child::Stop(int signal) {
  // Running reaps a child that has already exited, so the signal cannot reach a reused pid.
  if (Running()) kill(pid_, signal);
  return Wait();
}

}  // namespace tests
