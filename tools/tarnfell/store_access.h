#pragma once
// The data folder as `tarnfell` uses it: one writer at a time (the folder's
// lock, held until the process exits) and a store that is checked whole
// before anything is written to it.

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class SettingsError;
}

namespace tarnfell {

// Takes the data folder's lock for the rest of the process. On failure
// prints why and returns the exit status: 2 when another process holds it.
std::optional<int> LockDataFolder(std::string_view who);

// Opens the process's store, first taking the data folder's lock when
// `write`. On failure prints why (after "`who`: ") and returns the exit
// status to end with: 2 for a folder in use or a damaged store, 4 for a
// store that cannot take writes, 1 when the machine ran out.
std::optional<int> OpenStore(std::string_view who, bool write);

// The exit status for a store that failed: 2 damaged, 1 the machine ran
// out, 4 otherwise.
int StoreErrorStatus(const platform::SettingsError& e);

// The status a run ends with once its progress is counted: `status`, or
// kExitNotStored when it was 0 and some progress could not be stored (said
// on stderr).
int StoredStatus(std::string_view who, int status);

}  // namespace tarnfell
