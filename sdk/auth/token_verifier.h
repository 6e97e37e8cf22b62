#pragma once
// The id token check (RFC 7519, with the safe practice of RFC 8725):
//  - a compact JWS of three Base64url parts whose header names "ES256" or
//    "RS256"; "none", HMAC and every other algorithm are refused, and so is
//    a header with "crit";
//  - the signature verifies against a key of the issuer's key set (JWKS),
//    chosen by "kid" (or the only key of the right type when the token has
//    no "kid"); the set is fetched from AuthJwksUrl, cached, and fetched
//    again once when the token names a key the cache does not have, at
//    most once per kRefetchCooldownSeconds (so that made-up key ids cannot
//    turn each token into a request to the issuer);
//  - "iss" equals AuthIssuer exactly; "exp" and "nbf", when present, are
//    numbers and hold with at most 60 s of leeway.
// The key set is fetched with a blocking request, because the login from a
// stored token reports before it returns; after the first fetch the cache
// answers.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace KeltoServices {

class TokenVerifier {
 public:
  // Fetches a key set document; none (with `error`) when it cannot.
  using Fetcher = std::function<std::optional<std::string>(const std::string& url, std::string* error)>;

  static constexpr int64_t kLeewaySeconds = 60;
  static constexpr int64_t kRefetchCooldownSeconds = 30;

  // The verifier the SDK uses, with the settings' issuer and key-set URL
  // read at each check.
  static TokenVerifier& Shared();

  TokenVerifier();
  // The payload of a token that passes every check; none with `why` set.
  std::optional<nlohmann::json> Verify(std::string_view token, std::string* why = nullptr);

  // Replace the fetcher (none: no key source; Shared() fetches over HTTP), the
  // clock or the issuer settings, or drop the cache (tests, fuzzing).
  void SetFetcher(Fetcher fetcher);
  void SetClock(std::function<int64_t()> now);
  void SetIssuer(std::optional<std::string> issuer, std::optional<std::string> jwksUrl);
  void ClearCache();
  int fetchCount() const { return fetchCount_; }

 private:
  bool Refresh(const std::string& url, std::string* why);
  const nlohmann::json* KeyFor(const std::string& kid, bool hasKid, std::string_view alg) const;

  Fetcher fetch_;
  std::function<int64_t()> now_;
  std::optional<std::string> issuer_, jwksUrl_;
  std::string cachedUrl_;
  nlohmann::json keys_ = nlohmann::json::array();
  int fetchCount_ = 0;
  std::optional<int64_t> lastFetch_;
};

}  // namespace KeltoServices
