#pragma once
// Inside platform/settings only: the whole-file check of a store as it opens,
// and the copy of a damaged one kept for a person to look at.

#include <sqlite3.h>

#include <filesystem>

namespace platform::store_detail {

// Copies `file` (and its write-ahead log, if any) to FILE.damaged-<UTC time>,
// unless the newest such copy already holds the same bytes. Returns the
// copy's path, or an empty path when no copy could be made.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file);

// Refuses a file that is not a store or whose pages do not hold together,
// before anything writes to it: closes `db` (leaving it null), keeps a copy
// and throws SettingsDamaged. Throws SettingsError when the check itself
// cannot run.
void CheckWhole(sqlite3*& db, const std::filesystem::path& file);

}  // namespace platform::store_detail
