#include "tools/tarnfell/store_access.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>

#include "game/flow/progress_store.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/data_folder_lock.h"
#include "platform/settings/settings.h"
#include "tools/tarnfell/exit_status.h"

namespace tarnfell {
namespace {

// Held until the process exits; the kernel lets go of it however it ends.
std::unique_ptr<platform::DataFolderLock> g_lock;

}  // namespace

int StoreErrorStatus(const platform::SettingsError& e) {
  using Cause = platform::SettingsError::Cause;
  switch (e.cause()) {
    case Cause::Damaged: return kExitBadInput;
    case Cause::TooManyFiles:
    case Cause::OutOfMemory:
      return kExitFailure;
    default: return kExitNotStored;
  }
}

std::optional<int> LockDataFolder(std::string_view who) {
  if (g_lock) return std::nullopt;
  try {
    g_lock = platform::DataFolderLock::Take(platform::DataFolder());
  } catch (const platform::DataFolderInUse& e) {
    std::cerr << who << ": " << e.what() << "\n";
    return kExitBadInput;
  } catch (const std::exception& e) {
    std::cerr << who << ": " << e.what() << "\n";
    return kExitNotStored;
  }
  return std::nullopt;
}

std::optional<int> OpenStore(std::string_view who, bool write) {
  // A file size limit (`ulimit -f`) then fails the write, which says so,
  // instead of killing the game mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  if (write)
    if (auto status = LockDataFolder(who)) return status;
  const auto folder = platform::DataFolder();
  try {
    (void)platform::Settings();
  } catch (const platform::SettingsDamaged& e) {
    std::cerr << who << ": " << e.what() << ".\n"
              << who << ": `tarnfell settings reset --data-dir " << folder.string()
              << "` starts afresh (the copy stays), or put a backup of settings.db in its place\n";
    return kExitBadInput;
  } catch (const platform::SettingsError& e) {
    std::cerr << who << ": " << e.what() << "\n";
    return StoreErrorStatus(e);
  }
  return std::nullopt;
}

int StoredStatus(std::string_view who, int status) {
  const std::string& why = progress::FirstNotStored();
  if (why.empty()) return status;
  std::cerr << who << ": progress not stored: " << why << "\n";
  // As with the run's other failures, the highest status wins.
  return std::max(status, static_cast<int>(kExitNotStored));
}

}  // namespace tarnfell
