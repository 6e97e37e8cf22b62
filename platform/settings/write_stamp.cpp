#include "platform/settings/write_stamp.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::store_detail {

WriteStamp::WriteStamp(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct stat st {};
  // Written, not only sized: a page of a sparse file that a full disk
  // cannot back would kill the process (SIGBUS) at its first bump.
  static constexpr uint64_t kZero = 0;
  if (::fstat(fd, &st) == 0 && (st.st_size >= 8 || ::pwrite(fd, &kZero, 8, 0) == 8)) {
    void* p = ::mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) count_ = static_cast<uint64_t*>(p);
  }
  ::close(fd);
}

WriteStamp::~WriteStamp() {
  if (count_) ::munmap(count_, 8);
}

}  // namespace platform::store_detail
