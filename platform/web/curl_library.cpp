/*
 * Resolves libcurl's functions by name into one table, which the rest of the web code calls
 * through. The first Curl() call constructs the static Loaded, which opens the library, binds each
 * slot and runs the global initialisation. Later calls return that same outcome, success or
 * failure.
 */
#include "platform/web/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace platform {
namespace {

// The soname of libcurl's ABI since 7.16.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
  CurlLibrary library{};
  // Stays null unless every symbol was bound, so callers never see a half-filled table.
  const CurlLibrary* api = nullptr;
  std::string error;

  Loaded() {
    // Never unloaded: curl keeps its TLS library's state to exit.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "unknown error");
      return;
    }
    bool complete = true;
    // Binds one slot, casting dlsym's void* to the slot's own function pointer type. Only the
    // first missing name goes into `error`; the remaining slots are still tried.
    auto bind = [&](auto& slot, const char* name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
      if (!slot && complete) {
        complete = false;
        error = std::string(kLibrary) + " lacks " + name;
      }
    };
    CurlLibrary& c = library;
    bind(c.global_init, "curl_global_init");
    bind(c.easy_init, "curl_easy_init");
    bind(c.easy_setopt, "curl_easy_setopt");
    bind(c.easy_perform, "curl_easy_perform");
    bind(c.easy_cleanup, "curl_easy_cleanup");
    bind(c.easy_getinfo, "curl_easy_getinfo");
    bind(c.easy_strerror, "curl_easy_strerror");
    bind(c.slist_append, "curl_slist_append");
    bind(c.slist_free_all, "curl_slist_free_all");
    bind(c.multi_init, "curl_multi_init");
    bind(c.multi_cleanup, "curl_multi_cleanup");
    bind(c.multi_add_handle, "curl_multi_add_handle");
    bind(c.multi_remove_handle, "curl_multi_remove_handle");
    bind(c.multi_perform, "curl_multi_perform");
    bind(c.multi_info_read, "curl_multi_info_read");
    if (!complete) return;
    // Must come before the first easy or multi handle is made.
    c.global_init(CURL_GLOBAL_DEFAULT);
    api = &library;
  }
};

}  // namespace

const CurlLibrary* Curl(std::string* error) {
  // Thread-safe: the blocking path may run off the main thread.
  static const Loaded loaded;
  // On success the caller's string is left untouched.
  if (!loaded.api && error) *error = loaded.error;
  return loaded.api;
}

}  // namespace platform
