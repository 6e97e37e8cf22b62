#pragma once
// The id token check (RFC 7519, with the safe practice of RFC 8725):
//  - a compact JWS of three Base64url parts whose header names "ES256" or
//    "RS256"; "none", HMAC and every other algorithm are refused, and so is
//    a header with "crit";
//  - the signature verifies against a key of the issuer's key set (JWKS),
//    chosen by "kid" (or the only key of the right type when the token has
//    no "kid");
//  - "iss" equals AuthIssuer exactly; "exp" is required, and "exp" and
//    "nbf" are numbers that hold with at most 60 s of leeway; when
//    AuthAudience is set, "aud" (a string or an array) contains it.
//
// The key set is fetched without blocking (the fetcher calls back later),
// kept in memory and, when a cache file is given, on disk with the time it
// was fetched, so that a later start checks a stored token at once. A set
// older than kMaxKeySetAgeSeconds is fetched again before use; when that
// fetch fails the old set still serves. A token that names a key the set
// lacks fetches it again once, at most once per kRefetchCooldownSeconds (so
// that made-up key ids cannot turn each token into a request to the issuer).
// Checks that arrive while a fetch runs wait for it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace KeltoServices {

class TokenVerifier {
 public:
  // Fetches a key set document and calls `done` with its text, or with none
  // and the error; it may call back before it returns.
  using FetchDone = std::function<void(std::optional<std::string> text, std::string error)>;
  using Fetcher = std::function<void(const std::string& url, FetchDone done)>;
  // The payload of a token that passes every check, or none with why not.
  using Done = std::function<void(std::optional<nlohmann::json> payload, std::string why)>;

  static constexpr int64_t kLeewaySeconds = 60;
  static constexpr int64_t kRefetchCooldownSeconds = 30;
  static constexpr int64_t kMaxKeySetAgeSeconds = 24 * 3600;

  // The verifier the SDK uses: it fetches over HTTP through the frame loop,
  // caches under the data folder, and reads the settings' issuer, key-set
  // URL and audience at each check.
  static TokenVerifier& Shared();

  TokenVerifier();
  // Checks `token`; `done` runs once, at once when no fetch is needed.
  void Check(std::string token, Done done);
  // Check for callers that cannot wait: when a fetch would be needed and
  // the fetcher does not answer at once, none with that reason.
  std::optional<nlohmann::json> Verify(std::string_view token, std::string* why = nullptr);
  // Whether a check now would be answered without a fetch.
  bool HasFreshKeys() const;

  // Replace the fetcher (none: no key source), the clock, the issuer
  // settings or the cache file (an empty path: memory only), or drop the
  // memory cache and forget fetches in flight (tests, fuzzing).
  void SetFetcher(Fetcher fetcher);
  void SetClock(std::function<int64_t()> now);
  void SetIssuer(std::optional<std::string> issuer, std::optional<std::string> jwksUrl);
  void SetCacheFile(std::function<std::filesystem::path()> file);
  void ClearCache();
  int fetchCount() const { return fetchCount_; }

 private:
  struct Parsed;
  void Continue(const std::shared_ptr<Parsed>& token, bool fetchedNow, const Done& done);
  void Finish(const Parsed& token, const Done& done) const;
  // Fetches the set at `url` (joining a fetch in flight) and then calls `then(ok, why)`.
  void Fetch(const std::string& url, std::function<void(bool, std::string)> then);
  bool LoadCacheFile(const std::string& url);
  void SaveCacheFile() const;
  std::string Url() const;
  const nlohmann::json* KeyFor(const std::string& kid, bool hasKid, std::string_view alg) const;

  Fetcher fetch_;
  std::function<int64_t()> now_;
  std::function<std::filesystem::path()> cacheFile_;
  std::optional<std::string> issuer_, jwksUrl_;
  std::string cachedUrl_;
  nlohmann::json keys_ = nlohmann::json::array();
  std::optional<int64_t> fetchedAt_;   // when the cached set was fetched
  std::optional<int64_t> lastFetch_;   // when a fetch was last started
  int fetchCount_ = 0;
  // The fetch in flight and who waits for it.
  std::string fetchingUrl_;
  uint64_t fetchGeneration_ = 0;
  std::vector<std::function<void(bool, std::string)>> waiting_;
};

}  // namespace KeltoServices
