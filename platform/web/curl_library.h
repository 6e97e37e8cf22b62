#pragma once
// libcurl, loaded with dlopen at the first transfer instead of at start, so
// that a run that never goes online maps neither it nor the TLS, HTTP/2,
// SSH, LDAP and Kerberos libraries behind it. Private to platform/web.

#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
};

// The library, loaded and globally initialised once per process; nullptr,
// with `error` naming the library and the loader's reason, when it cannot be
// loaded (then every later call says the same).
const CurlLibrary* Curl(std::string* error = nullptr);

}  // namespace platform
