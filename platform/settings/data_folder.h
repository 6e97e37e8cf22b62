#pragma once
// The persistent data folder: the --data-dir flag, else $TARNFELL_DATA_DIR,
// else $XDG_DATA_HOME/tarnfell, else ~/.local/share/tarnfell.

#include <filesystem>

namespace platform {

std::filesystem::path DataFolder();
// Overrides the folder for the rest of the run (the --data-dir flag).
void SetDataFolder(const std::filesystem::path& folder);
// The user's config folder: $XDG_CONFIG_HOME/tarnfell or ~/.config/tarnfell.
std::filesystem::path ConfigFolder();

}  // namespace platform
