#include "sdk/auth/used_tokens.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/auth/token_verifier.h"

namespace KeltoServices {
namespace {

std::vector<std::string> Keys(std::string_view token, const nlohmann::json& payload) {
  std::vector<std::string> keys;
  if (const size_t dot = token.rfind('.'); dot != std::string_view::npos)
    keys.push_back("sig:" + std::string(token.substr(dot + 1)));
  if (const auto jti = payload.find("jti"); jti != payload.end() && jti->is_string())
    keys.push_back("jti:" + jti->get<std::string>());
  return keys;
}

}  // namespace

bool UsedTokens::Seen(std::string_view token, const nlohmann::json& payload, int64_t now) {
  for (auto it = until_.begin(); it != until_.end();) it = it->second < static_cast<double>(now) ? until_.erase(it) : std::next(it);
  for (const std::string& key : Keys(token, payload))
    if (until_.count(key)) return true;
  return false;
}

void UsedTokens::Remember(std::string_view token, const nlohmann::json& payload) {
  const auto exp = payload.find("exp");
  // The verifier requires "exp"; a token without one is kept for the whole run.
  const double until = exp != payload.end() && exp->is_number() ? exp->get<double>() + TokenVerifier::kLeewaySeconds : 1e300;
  for (const std::string& key : Keys(token, payload)) until_[key] = until;
}

}  // namespace KeltoServices
