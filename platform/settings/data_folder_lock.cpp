#include "platform/settings/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform {
namespace {

pid_t ReadPid(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  return static_cast<pid_t>(std::strtol(buf, nullptr, 10));
}

}  // namespace

DataFolderInUse::DataFolderInUse(const std::filesystem::path& folder, pid_t pid)
    : std::runtime_error("data folder " + folder.string() + " is in use by another tarnfell (pid " +
                         (pid > 0 ? std::to_string(pid) : std::string("unknown")) + ")"),
      folder_(folder),
      pid_(pid) {}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName;
  // Close-on-exec: a program the game starts (a browser) must not keep the
  // folder locked after the game has gone.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A folder that cannot be written still locks through a file it holds;
  // the store then says that it can store nothing.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("cannot make the lock file " + file.string() + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err != EWOULDBLOCK) {
      ::close(fd);
      throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(err));
    }
    // The holder writes its id just after it takes the lock: give it a moment.
    pid_t pid = ReadPid(fd);
    for (int i = 0; pid == 0 && i < 50; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      pid = ReadPid(fd);
    }
    ::close(fd);
    throw DataFolderInUse(folder, pid);
  }
  const std::string id = std::to_string(::getpid()) + "\n";
  // Best effort: the lock itself is what keeps a second game out.
  [[maybe_unused]] const bool named =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace platform
