/*
 * Checks that a link has the deep-link scheme and splits it into the address before the query and
 * the query's parameters. Both functions return nullopt for another scheme.
 */
#include "sdk/auth/deep_link_query.h"

#include <cctype>

namespace KeltoServices {
namespace {

// The tarnfell scheme, in any letter case, then ":".
bool HasScheme(std::string_view url) {
  // The size test comes first so that reading the character after the scheme stays in range.
  if (url.size() <= kDeepLinkScheme.size() || url[kDeepLinkScheme.size()] != ':') return false;
  for (size_t i = 0; i < kDeepLinkScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kDeepLinkScheme[i]) return false;
  return true;
}

}  // namespace

std::optional<std::string> DeepLinkAddress(std::string_view url) {
  if (!HasScheme(url)) return std::nullopt;
  std::string out(kDeepLinkScheme);
  // Without "?" or "#" the search gives npos; the count is then still huge and substr stops at the
  // end.
  out += url.substr(kDeepLinkScheme.size(), url.find_first_of("?#") - kDeepLinkScheme.size());
  return out;
}

std::optional<DeepLinkQuery> ParseDeepLinkQuery(std::string_view url) {
  if (!HasScheme(url)) return std::nullopt;
  const size_t mark = url.find('?');
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view query = url.substr(mark + 1);
  if (const size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  if (query.empty()) return std::nullopt;
  DeepLinkQuery out;
  size_t from = 0;
  // "a=1&b" gives a the value "1" and b no value, while "b=" gives an empty one. The <= lets a
  // trailing "&" add a last piece with an empty name.
  while (from <= query.size()) {
    size_t to = query.find('&', from);
    if (to == std::string_view::npos) to = query.size();
    const std::string_view piece = query.substr(from, to - from);
    const size_t eq = piece.find('=');
    std::string name(piece.substr(0, eq));
    std::optional<std::string> value;
    if (eq != std::string_view::npos) {
      // The second "="-separated part; anything after a further "=" is dropped.
      const std::string_view rest = piece.substr(eq + 1);
      value = std::string(rest.substr(0, rest.find('=')));
    }
    // A repeated name rejects the whole query, and that includes two empty pieces.
    if (!out.emplace(std::move(name), std::move(value)).second) return std::nullopt;
    from = to + 1;
  }
  return out;
}

}  // namespace KeltoServices
