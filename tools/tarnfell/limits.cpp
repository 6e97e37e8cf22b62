#include "tools/tarnfell/limits.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

}  // namespace

const char*& Doing() {
  static const char* doing = "starting";
  return doing;
}

void EndRunOnOutOfMemory() { std::set_new_handler(OutOfMemory); }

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
