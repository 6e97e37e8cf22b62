#pragma once
// Inside platform/settings only: keeping a damaged store's file for a person
// to look at, before anything replaces it.

#include <filesystem>

namespace platform::store_detail {

// Copies `file` (and its write-ahead log, if any) to FILE.damaged-<UTC time>,
// unless the newest such copy already holds the same bytes. Returns the
// copy's path, or an empty path when no copy could be made.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file);

}  // namespace platform::store_detail
