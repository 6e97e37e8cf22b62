#pragma once
// Tokens that already logged a player in through the browser in this run,
// by "jti" and by signature, each kept until the token expires: a token
// seen once cannot start a second login, even under another login's state.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace KeltoServices {

class UsedTokens {
 public:
  // Whether `token` (with its verified `payload`) was used before and has
  // not expired since.
  bool Seen(std::string_view token, const nlohmann::json& payload, int64_t now);
  // Keeps `token` until its "exp".
  void Remember(std::string_view token, const nlohmann::json& payload);
  void Clear() { until_.clear(); }

 private:
  std::map<std::string, double> until_;  // "jti:..." or "sig:..." to exp
};

}  // namespace KeltoServices
