#pragma once
// The settings store: integers, floats and strings by key, kept in SQLite in
// the data folder. Every write is committed before it returns, so it survives
// the process being killed right after; a batch is committed whole or not at
// all. Reading a key stored with another type gives the default.
//
// A store is checked whole when it is opened: a file that is not a store, or
// that fails the check, is refused (SettingsDamaged) before anything is
// written to it, and a copy of it is kept beside it. Every read is checked
// too: a failed read throws rather than passing for an absent key.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SettingsError : public std::runtime_error {
 public:
  // What went wrong, for a caller that picks an exit status by it.
  enum class Cause { Damaged, DiskFull, ReadOnly, TooManyFiles, OutOfMemory, Busy, Other };
  explicit SettingsError(const std::string& what, Cause cause = Cause::Other)
      : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

// The store's file is not a store, or is damaged. Nothing was written to it.
class SettingsDamaged : public SettingsError {
 public:
  SettingsDamaged(const std::string& what, std::filesystem::path copy)
      : SettingsError(what, Cause::Damaged), copy_(std::move(copy)) {}
  // Where a copy of the damaged file was kept; empty when none could be made.
  const std::filesystem::path& copy() const { return copy_; }

 private:
  std::filesystem::path copy_;
};

class SettingsStore {
 public:
  enum class Type { Int, Float, String };
  // A stored value as it is stored: an integer is kept at 64 bits, so that a
  // value another tool wrote outside 32 bits is seen as it is.
  struct Value {
    Type type = Type::Int;
    int64_t integer = 0;
    double real = 0;
    std::string text;
  };

  // Writes kept together, for Commit.
  class Batch {
   public:
    Batch& SetInt(std::string_view key, int value);
    Batch& SetFloat(std::string_view key, float value);
    Batch& SetString(std::string_view key, std::string_view value);
    Batch& Delete(std::string_view key);
    bool empty() const { return ops_.empty(); }

   private:
    friend class SettingsStore;
    struct Op {
      std::string key;
      std::optional<Value> value;  // none: delete
    };
    std::vector<Op> ops_;
  };

  // Opens (creating if needed) the store at `file` and checks it. Throws
  // SettingsDamaged for a damaged file, SettingsError when it cannot be
  // opened. A 0-byte file is a fresh store (and the log says so once).
  explicit SettingsStore(const std::filesystem::path& file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The stored value, or none when the key is absent. Throws SettingsError
  // when the read fails.
  std::optional<Value> Get(std::string_view key) const;
  // The value when stored with this type (an int also within 32 bits), else
  // `fallback`. Throw SettingsError when the read fails.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // Stores every write of `batch` in one transaction: all of them or none.
  void Commit(const Batch& batch);
  bool HasKey(std::string_view key) const;
  // Every stored key with the type it was written with, in key order.
  struct Entry {
    std::string key;
    Type type;
  };
  std::vector<Entry> Entries() const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // The file cannot be written (its permissions, or a read-only disk): reads
  // work, every write throws.
  bool readOnly() const;
  const std::filesystem::path& file() const { return file_; }

  // Deletes the store at `file` with the files SQLite keeps beside it, so
  // that the next open starts afresh. Kept copies of damaged stores stay.
  static void Remove(const std::filesystem::path& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::filesystem::path file_;
};

// The process's store, opened on first use at DataFolder()/settings.db.
SettingsStore& Settings();
// Closes the process's store so that the next Settings() reopens it (after
// the data folder changed, in tests).
void ResetSettings();

}  // namespace platform
