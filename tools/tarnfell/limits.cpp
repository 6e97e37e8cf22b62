#include "tools/tarnfell/limits.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include "tools/tarnfell/exit_status.h"

namespace tarnfell {
namespace {

// A window, its sound and the game's files take a few dozen at most.
constexpr rlim_t kDescriptorsNeeded = 64;

void Put(const char* text) {
  // write(2): there may be no memory for a stream.
  for (size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(2, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

[[noreturn]] void OutOfMemory() {
  Put("tarnfell: out of memory while ");
  Put(Doing());
  Put("\n");
  ::_exit(kExitFailure);
}

// Reached when even an exception cannot be made (its memory is gone) or one
// escapes where none may: one line and a status, rather than an abort.
[[noreturn]] void CannotGoOn() {
  Put("tarnfell: cannot go on while ");
  Put(Doing());
  Put(" (out of memory, or an unexpected fault)\n");
  ::_exit(kExitFailure);
}

}  // namespace

const char*& Doing() {
  static const char* doing = "starting";
  return doing;
}

void EndRunOnOutOfMemory() {
  std::set_new_handler(OutOfMemory);
  std::set_terminate(CannotGoOn);
}

namespace {
// Before the program's other static objects are built, which allocate too.
[[gnu::constructor(101)]] void EndRunOnOutOfMemoryFromTheStart() { EndRunOnOutOfMemory(); }
}  // namespace

bool EnoughDescriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kDescriptorsNeeded)
    return true;
  const rlim_t want = limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= kDescriptorsNeeded ? kDescriptorsNeeded
                                                                                              : limit.rlim_max;
  if (want > limit.rlim_cur) {
    limit.rlim_cur = want;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  return want >= kDescriptorsNeeded;
}

bool DescriptorsExhausted() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return errno == EMFILE || errno == ENFILE;
}

}  // namespace tarnfell
