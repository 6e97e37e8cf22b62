#pragma once
// The settings store: integers, floats and strings by key, kept in SQLite in
// the data folder. Every write is committed before it returns, so it survives
// the process being killed right after. Reading a key stored with another
// type gives the default.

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
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  // Opens (creating if needed) the store at `file`. Throws SettingsError.
  explicit SettingsStore(const std::filesystem::path& file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // Every stored key with the type it was written with, in key order.
  enum class Type { Int, Float, String };
  struct Entry {
    std::string key;
    Type type;
  };
  std::vector<Entry> Entries() const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  const std::filesystem::path& file() const { return file_; }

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
