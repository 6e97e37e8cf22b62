#pragma once
// The query of a tarnfell:// deep link as a map of names to values, split
// at "&" and then at the first "=", with nothing unescaped. Links of any
// other scheme are not read: a login token must not be taken from a
// javascript: or web address.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoServices {

inline constexpr std::string_view kDeepLinkScheme = "tarnfell";

// Name to value; a piece without "=" has no value.
using DeepLinkQuery = std::map<std::string, std::optional<std::string>>;

// None when `url` is not a tarnfell: link (the scheme in any letter case),
// has no query, or repeats a name.
std::optional<DeepLinkQuery> ParseDeepLinkQuery(std::string_view url);
// The link before its query and fragment ("tarnfell://auth/S/" of
// "tarnfell://auth/S/?token=T"), the scheme in lower case; none when it is
// not a tarnfell: link.
std::optional<std::string> DeepLinkAddress(std::string_view url);

}  // namespace KeltoServices
