#include "platform/desktop/desktop_module.h"

#include "platform/install/install_layout.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform::desktop {

std::string ModulePath() { return install::ModulePath(kModuleFile); }

const Api* Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> const Api* {
    if (error) *error = "cannot load the desktop module " + path + ": " + why;
    return nullptr;
  };
  // Bound at once, so a module missing a library fails here and not mid-game.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return fail(why ? why : "unknown error");
  }
  dlerror();
  auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, kEntryPoint));
  if (!entry) {
    // Copied first: dlclose may free the text.
    const char* text = dlerror();
    const std::string why = text ? text : std::string("no ") + kEntryPoint;
    dlclose(handle);
    return fail(why);
  }
  const Api* api = entry();
  const uint32_t version = api ? api->version : 0;
  if (version != kApiVersion) {
    dlclose(handle);
    return fail("it is of another build (table version " + std::to_string(version) + ", this program needs " +
                std::to_string(kApiVersion) + ")");
  }
  // Never unloaded: the libraries behind it keep threads and exit handlers.
  return api;
}

const Api* Module(std::string* error) {
  struct Loaded {
    std::string error;
    const Api* api = Load(ModulePath(), &error);
  };
  static const Loaded loaded;
  if (!loaded.api && error) *error = loaded.error;
  return loaded.api;
}

}  // namespace platform::desktop
