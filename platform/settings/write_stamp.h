#pragma once
// Inside platform/settings only: a counter beside the store that every write
// bumps, so that readers know when what they remember is stale.

#include <atomic>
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
  uint64_t Read() const { return std::atomic_ref<uint64_t>(*count_).load(std::memory_order_acquire); }
  void Bump() {
    if (count_) std::atomic_ref<uint64_t>(*count_).fetch_add(1, std::memory_order_acq_rel);
  }

 private:
  uint64_t* count_ = nullptr;
};

}  // namespace platform::store_detail
