#pragma once
// The query of a deep-link URL as a map of names to values, split at "&"
// and then at the first "=", with nothing unescaped.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoServices {

// Name to value; a piece without "=" has no value.
using DeepLinkQuery = std::map<std::string, std::optional<std::string>>;

// None when `url` is not an absolute URI ("scheme:..."), has no query, or
// repeats a name.
std::optional<DeepLinkQuery> ParseDeepLinkQuery(std::string_view url);

}  // namespace KeltoServices
