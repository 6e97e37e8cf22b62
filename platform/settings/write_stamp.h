#pragma once
// Inside platform/settings only: a counter beside the store that every write
// bumps, so that readers know when what they remember is stale.

#include <cstdint>
#include <filesystem>

namespace platform::store_detail {

// A counter beside the database, mapped shared by every store that opens
// it: each write bumps it after its commit, so a reader that finds it
// unchanged knows its remembered values are current without asking SQLite
// (whose read transaction costs two file locks). A store that cannot map
// it reads through every time.
class WriteStamp {
 public:
  explicit WriteStamp(const std::filesystem::path& file);
  ~WriteStamp();
  WriteStamp(const WriteStamp&) = delete;
  WriteStamp& operator=(const WriteStamp&) = delete;

  bool mapped() const { return count_ != nullptr; }
  // Builtins rather than std::atomic_ref, which the web build's libc++ lacks.
  uint64_t Read() const { return __atomic_load_n(count_, __ATOMIC_ACQUIRE); }
  void Bump() {
    if (count_) __atomic_fetch_add(count_, 1, __ATOMIC_ACQ_REL);
  }

 private:
  uint64_t* count_ = nullptr;
};

}  // namespace platform::store_detail
