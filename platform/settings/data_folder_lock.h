#pragma once
// One game per data folder: an exclusive lock on a file in the folder, held
// for as long as the lock object lives (the kernel drops it when the process
// dies, however it dies). The file also names the holder's process id.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// Another process holds the folder's lock.
class DataFolderInUse : public std::runtime_error {
 public:
  DataFolderInUse(const std::filesystem::path& folder, pid_t pid);
  const std::filesystem::path& folder() const { return folder_; }
  // The holder's process id; 0 when it could not be read.
  pid_t pid() const { return pid_; }

 private:
  std::filesystem::path folder_;
  pid_t pid_;
};

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "tarnfell.lock";

  // Takes the lock of `folder` (made if missing) without waiting. Throws
  // DataFolderInUse when another process holds it, std::runtime_error when
  // the lock file cannot be made.
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
