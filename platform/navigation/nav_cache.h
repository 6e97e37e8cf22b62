#pragma once
// Built navigation meshes kept on disk, keyed by everything the build reads,
// so that a scene loaded again skips Recast. Internal to platform/navigation.
//
// The folder is $TARNFELL_CACHE_DIR, else $XDG_CACHE_HOME/tarnfell, else
// ~/.cache/tarnfell (each with "navmesh" below it); TARNFELL_CACHE_DIR=off
// turns the cache off. A file that is missing, damaged or from another build
// is a miss: the mesh is built and the file written again.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/navigation/nav_build.h"

namespace platform::nav_detail {

// The folder, or empty when the cache is off.
std::filesystem::path NavCacheFolder();

// The mesh data stored for this input, when a sound copy is there.
std::optional<std::vector<unsigned char>> LoadCachedMesh(const BuildInput& input);

// Stores the data for this input (atomically: readers see the old file or the
// new one), keeping the folder to its newest few files. Failures are logged
// at debug level and otherwise ignored: the cache only saves time.
void StoreCachedMesh(const BuildInput& input, const unsigned char* data, size_t size);

}  // namespace platform::nav_detail
