#pragma once
// A full disk for tests: a small tmpfs mounted on a scratch folder where the
// test may mount one (root, and the system lets it), else a file size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored) that the test applies where it writes.
// Either way a file under path() cannot grow past about `bytes`.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/common/scratch.h"

namespace tests {

class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes) : bytes_(bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }
  // True: a tmpfs; false: the writer needs the file size limit.
  bool mounted() const { return mounted_; }
  size_t bytes() const { return bytes_; }

 private:
  ScratchDir dir_;
  size_t bytes_;
  bool mounted_ = false;
};

// Limits the size of files this process writes, for its lifetime; a write past
// it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

}  // namespace tests
