/*
 * Works out the data and config folders from the environment, with a mutex-guarded override for
 * the data folder.
 */
#include "platform/settings/data_folder.h"

#include <cstdlib>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::filesystem::path g_override;

std::filesystem::path FromXdg(const char* var, const char* fallback) {
  // A variable that is set but empty counts as unset.
  if (const char* x = std::getenv(var); x && *x) return std::filesystem::path(x) / "tarnfell";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallback / "tarnfell";
}
}  // namespace

std::filesystem::path DataFolder() {
  {
    std::lock_guard lock(g_mutex);
    // An empty path means no override, so SetDataFolder with one restores the environment lookup.
    if (!g_override.empty()) return g_override;
  }
  if (const char* d = std::getenv("TARNFELL_DATA_DIR"); d && *d) return d;
  return FromXdg("XDG_DATA_HOME", ".local/share");
}

void SetDataFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(g_mutex);
  g_override = folder;
}

std::filesystem::path ConfigFolder() { return FromXdg("XDG_CONFIG_HOME", ".config"); }

}  // namespace platform
