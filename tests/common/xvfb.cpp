/*
 * Starts a private Xvfb, learns which display it took, and runs children against it. The
 * constructor writes a cookie file, forks the server with a pipe for its display number, and waits
 * for that number. Success leaves error_ empty and display_ set; a failure leaves its cause in
 * error_, which ok, Ready and Start consult. Run is Start followed by Wait, and Start adds the
 * settings from Env. The destructor body stops the server before dir_ removes the cookie file and
 * log.
 */
#include "tests/common/xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tests {
namespace {

// Only a guard against a server that hangs: a healthy one answers in well
// under a second, a loaded machine may take several.
constexpr int kStartGuardMs = 60000;

// Writes a two-byte length, high byte first, then the bytes: the 18-byte protocol name is preceded
// by 0 and 18. A field can hold at most 65535 bytes.
void PutField(std::string& out, const std::string& bytes) {
  out.push_back(static_cast<char>(bytes.size() >> 8));
  out.push_back(static_cast<char>(bytes.size() & 0xff));
  out += bytes;
}

// One authority entry for any display on this host (family "wild", no
// address, no display number), so the file can be written before the server
// has chosen its display.
bool WriteAuthority(const std::string& path, std::string& error) {
  unsigned char cookie[16];
  if (getrandom(cookie, sizeof cookie, 0) != sizeof cookie) {
    error = std::string("cannot make an X cookie: ") + std::strerror(errno);
    return false;
  }
  std::string entry = "\xff\xff";
  PutField(entry, "");
  PutField(entry, "");
  PutField(entry, "MIT-MAGIC-COOKIE-1");
  PutField(entry, std::string(reinterpret_cast<const char*>(cookie), sizeof cookie));
  // O_EXCL refuses a file that already exists, and mode 0600 keeps the cookie readable by this
  // user only.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) {
    error = "cannot write the X authority file " + path + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  close(fd);
  return true;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Xvfb::Xvfb(Options options) {
  authority_ = (dir_.path() / "Xauthority").string();
  if (!WriteAuthority(authority_, error_)) return;
  const std::string log = (dir_.path() / "Xvfb.log").string();

  int ready[2];
  // Both ends close on exec, so other programs this process starts do not hold the pipe open.
  if (pipe2(ready, O_CLOEXEC) != 0) {
    error_ = std::string("cannot make a pipe for Xvfb: ") + std::strerror(errno);
    return;
  }
  const std::string fd = std::to_string(ready[1]);
  const std::string screen =
      std::to_string(options.width) + "x" + std::to_string(options.height) + "x" + std::to_string(options.depth);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd,         "-screen", "0",       screen,
                                   "-auth", authority_,  "-nolisten", "tcp",     "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();

  server_ = fork();
  if (server_ == 0) {
    // SIGTERM, not SIGKILL, so the server removes its lock file and socket.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(err, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    // Clears close-on-exec in the child alone, so the server inherits the write end under the
    // number given in -displayfd.
    fcntl(ready[1], F_SETFD, 0);
    execvp(argv[0], argv.data());
    // Status 127 tells the parent that exec failed; a failed redirection uses 126 instead.
    _exit(127);
  }
  // The parent must drop its own write end, or read would never report end of file when the server
  // dies.
  close(ready[1]);
  if (server_ < 0) {
    close(ready[0]);
    error_ = std::string("cannot fork for Xvfb: ") + std::strerror(errno);
    return;
  }

  // The server writes its display number, then a newline, once it takes clients.
  std::string number;
  int waited = 0;
  while (error_.empty()) {
    pollfd p{ready[0], POLLIN, 0};
    const int n = poll(&p, 1, 200);
    if (n < 0 && errno == EINTR) continue;
    // Only idle polls count towards the guard: 300 of them at 200 ms make 60 s.
    if (n == 0) {
      waited += 200;
      if (waited >= kStartGuardMs) error_ = "Xvfb did not report a display within 60 s";
      continue;
    }
    char buf[32];
    const ssize_t got = read(ready[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes mean that no process holds the write end any more.
    if (got <= 0) {
      error_ = "Xvfb exited before it took clients";
      break;
    }
    number.append(buf, static_cast<size_t>(got));
    // The number may arrive in pieces, and only the newline shows it is complete: "99" and a
    // newline become ":99".
    if (number.find('\n') != std::string::npos) break;
  }
  close(ready[0]);

  if (error_.empty()) {
    number.erase(number.find('\n'));
    display_ = ":" + number;
    return;
  }
  int status = 0;
  // If the server has already exited, the signal does nothing and waitpid still collects its
  // status.
  kill(server_, SIGTERM);
  waitpid(server_, &status, 0);
  server_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    error_ = "Xvfb is not installed (scripts/deps installs xvfb)";
  else
    error_ += "; its log:\n" + ReadFile(log);
}

Xvfb::~Xvfb() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  // A server that ignores SIGTERM for 10 s is killed outright.
  for (int i = 0; i < 100; ++i) {
    // Reaping here ends the wait as soon as the server has gone, within 100 ms.
    if (waitpid(server_, nullptr, WNOHANG) == server_) return;
    usleep(100 * 1000);
  }
  kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
}

Xvfb& Xvfb::Shared() {
  // Built once, so a failed start is not retried: later calls get the same server with the same
  // error.
  static Xvfb server;
  return server;
}

::testing::AssertionResult Xvfb::Ready() const {
  if (ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no X server for this test: " << error_;
}

EnvChanges Xvfb::Env() const {
  // The bare WAYLAND_DISPLAY removes that variable, which would otherwise be inherited.
  return {"DISPLAY=" + display_, "XAUTHORITY=" + authority_, "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE=1",
          "SDL_AUDIODRIVER=dummy"};
}

Child Xvfb::Start(const std::vector<std::string>& argv, const EnvChanges& env) const {
  if (!ok()) return Child::Failed("no X server to run " + (argv.empty() ? std::string("a child") : argv[0]) +
                                  " on: " + error_);
  EnvChanges all = Env();
  // The caller's entries go last because later ones win in Child::Start.
  all.insert(all.end(), env.begin(), env.end());
  return Child::Start(argv, all);
}

ChildResult Xvfb::Run(const std::vector<std::string>& argv, const EnvChanges& env) const {
  return Start(argv, env).Wait();
}

}  // namespace tests
