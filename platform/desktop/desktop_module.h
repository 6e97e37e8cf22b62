#pragma once
// Finds and loads the desktop module (desktop_api.h), once per process. It
// is looked for in the running program's own folder, where the build puts it
// beside every program, so the build tree and a copied bin folder both work.

#include <string>

#include "platform/desktop/desktop_api.h"

namespace platform::desktop {

inline constexpr const char* kModuleFile = "libtarnfell-desktop.so";

// The module beside the running program.
std::string ModulePath();
// The module's table, loaded on the first call; nullptr, with `error`
// naming the module's path and the loader's reason, when it cannot be
// loaded (then every later call says the same).
const Api* Module(std::string* error);
// Loads the module at `path`, not kept for Module().
const Api* Load(const std::string& path, std::string* error);

}  // namespace platform::desktop
