// Deep-link query parsing: any URL text; a parsed query must hold names and
// values that came from the text, none containing "&".

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/auth/deep_link_query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  const auto query = KeltoServices::ParseDeepLinkQuery(url);
  if (!query) return 0;
  if (url.find('?') == std::string::npos) __builtin_trap();
  for (const auto& [name, value] : *query) {
    if (name.find('&') != std::string::npos || name.find('=') != std::string::npos) __builtin_trap();
    if (value && (value->find('&') != std::string::npos || value->find('=') != std::string::npos)) __builtin_trap();
  }
  return 0;
}
