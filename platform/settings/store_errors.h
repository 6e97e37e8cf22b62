#pragma once
// Inside platform/settings only: SQLite's failures told as what they mean to
// the player, with the file named, and SQLite's own words kept in brackets.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/settings/settings.h"

namespace platform::store_detail {

// "settings: FILE: cannot DOING: what it means [SQLite: its own words]";
// `doing` is "open", "read \"Coin\"", ...
SettingsError StoreError(sqlite3* db, int rc, const std::filesystem::path& file, std::string_view doing);

}  // namespace platform::store_detail
