/*
 * Checks an id token in stages: shape, header, key, signature, and only then the claims. Verify
 * drives it all; it looks for a key in the cached set through KeyFor and calls Refresh when the
 * URL changed or the key is unknown. Refresh fills the cache that later calls share. Refusals in
 * both go through Fail, which records the reason if the caller asked for one.
 */
#include "sdk/auth/token_verifier.h"

#include <chrono>

#include "platform/crypto/jws_signature.h"
#include "sdk/auth/convert.h"
#include "sdk/services_env.h"

namespace KeltoServices {
namespace {

using nlohmann::json;

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Strict Base64url without padding, as JWS writes it.
std::optional<std::string> Part(std::string_view text) {
  // Checked ahead of decoding, so '=', '+' and '/' are refused whatever DecodeBase64 itself
  // accepts.
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return std::nullopt;
  try {
    const auto bytes = KeltoUtils::Convert::DecodeBase64(text);
    return std::string(bytes.begin(), bytes.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<json> ParseObject(const std::string& text) {
  try {
    json j = json::parse(text);
    // Valid JSON that is no object, such as an array, ends in the same empty result as a parse
    // error.
    if (j.is_object()) return j;
  } catch (const json::exception&) {
  }
  return std::nullopt;
}

// Verify admits only ES256 and RS256, so whatever is not ES256 is RS256 here.
std::string_view KtyFor(std::string_view alg) { return alg == "ES256" ? "EC" : "RSA"; }


std::optional<std::string> NoKeySource(const std::string& url, std::string* error) {
  if (error) *error = "no way to fetch the key set " + url;
  return std::nullopt;
}

}  // namespace

TokenVerifier::TokenVerifier()
    : fetch_(&NoKeySource), now_([] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
      }) {}

// Calling an empty std::function throws, so an empty fetcher is replaced by one that reports an
// error.
void TokenVerifier::SetFetcher(Fetcher fetcher) { fetch_ = fetcher ? std::move(fetcher) : Fetcher(&NoKeySource); }
void TokenVerifier::SetClock(std::function<int64_t()> now) { now_ = std::move(now); }
void TokenVerifier::SetIssuer(std::optional<std::string> issuer, std::optional<std::string> jwksUrl) {
  issuer_ = std::move(issuer);
  jwksUrl_ = std::move(jwksUrl);
}
void TokenVerifier::ClearCache() {
  cachedUrl_.clear();
  lastFetch_.reset();
  keys_ = json::array();
}

bool TokenVerifier::Refresh(const std::string& url, std::string* why) {
  ++fetchCount_;
  // Stamped before the request, so a failed fetch starts the cooldown too.
  lastFetch_ = now_();
  std::string error;
  const auto text = fetch_(url, &error);
  if (!text) return Fail(why, error.empty() ? "cannot fetch the key set " + url : error);
  const auto set = ParseObject(*text);
  if (!set || !set->contains("keys") || !(*set)["keys"].is_array())
    return Fail(why, "the key set at " + url + " is not a JWKS object with \"keys\"");
  // The cache changes only after the document passed its checks; a failed refresh leaves the old
  // keys and URL in place.
  keys_ = (*set)["keys"];
  cachedUrl_ = url;
  return true;
}

// With a kid, the first key of that id wins, and there is no fallback by type. Without one,
// exactly one key must have the right type: for ES256, one EC and one RSA key give the EC key, two
// EC keys give null. The result points into keys_, so the next Refresh invalidates it.
const json* TokenVerifier::KeyFor(const std::string& kid, bool hasKid, std::string_view alg) const {
  const json* only = nullptr;
  int candidates = 0;
  for (const json& k : keys_) {
    if (!k.is_object()) continue;
    const auto kidIt = k.find("kid");
    if (hasKid) {
      if (kidIt != k.end() && kidIt->is_string() && kidIt->get_ref<const std::string&>() == kid) return &k;
      continue;
    }
    const auto kty = k.find("kty");
    if (kty != k.end() && kty->is_string() && kty->get_ref<const std::string&>() == KtyFor(alg)) {
      only = &k;
      ++candidates;
    }
  }
  return candidates == 1 ? only : nullptr;
}

std::optional<json> TokenVerifier::Verify(std::string_view token, std::string* why) {
  const size_t a = token.find('.');
  // For "h.p.s", a is 1 and b is 3, so the parts are "h", "p" and "s"; a missing or extra dot is
  // refused below.
  const size_t b = a == std::string_view::npos ? a : token.find('.', a + 1);
  if (b == std::string_view::npos || token.find('.', b + 1) != std::string_view::npos)
    return Fail(why, "not a JWT of three parts"), std::nullopt;
  const auto headerText = Part(token.substr(0, a));
  const auto payloadText = Part(token.substr(a + 1, b - a - 1));
  const auto signatureText = Part(token.substr(b + 1));
  if (!headerText || !payloadText || !signatureText)
    return Fail(why, "a part of the JWT is not Base64url"), std::nullopt;
  const auto header = ParseObject(*headerText);
  if (!header) return Fail(why, "the JWT header is not a JSON object"), std::nullopt;

  const auto algIt = header->find("alg");
  const std::string alg = algIt != header->end() && algIt->is_string() ? algIt->get<std::string>() : "";
  if (alg != "ES256" && alg != "RS256")
    return Fail(why, "the algorithm \"" + alg + "\" is not accepted"), std::nullopt;
  if (header->contains("crit")) return Fail(why, "the JWT header has critical extensions"), std::nullopt;
  const auto kidIt = header->find("kid");
  if (kidIt != header->end() && !kidIt->is_string())
    return Fail(why, "the JWT header's \"kid\" is not a string"), std::nullopt;
  const bool hasKid = kidIt != header->end();
  const std::string kid = hasKid ? kidIt->get<std::string>() : "";

  const std::string url = jwksUrl_.value_or(KeltoConsts::ServicesEnv::AuthJwksUrl);
  const std::string issuer = issuer_.value_or(KeltoConsts::ServicesEnv::AuthIssuer);
  bool fetchedNow = false;
  // Compared on each call, so a changed URL setting takes effect at the next check.
  if (cachedUrl_ != url) {
    if (!Refresh(url, why)) return std::nullopt;
    fetchedNow = true;
  }
  const json* key = KeyFor(kid, hasKid, alg);
  // A set fetched during this call is not fetched twice. After a fetch at second 100, an unknown
  // key may cause another from second 130.
  if (!key && !fetchedNow && (!lastFetch_ || now_() - *lastFetch_ >= kRefetchCooldownSeconds)) {
    // A key we have not seen: the issuer may have rotated its keys.
    if (!Refresh(url, why)) return std::nullopt;
    key = KeyFor(kid, hasKid, alg);
  }
  if (!key) return Fail(why, hasKid ? "no key \"" + kid + "\" in the issuer's key set" : "no single key fits the JWT"), std::nullopt;

  // The signature covers the first two parts as sent, with the dot between them, not their decoded
  // bytes.
  const std::string_view signingInput = token.substr(0, b);
  const std::vector<uint8_t> signature(signatureText->begin(), signatureText->end());
  std::string sigWhy;
  if (!platform::crypto::VerifyJwsSignature(*key, alg, signingInput, signature, &sigWhy))
    return Fail(why, sigWhy), std::nullopt;

  const auto payload = ParseObject(*payloadText);
  if (!payload) return Fail(why, "the JWT payload is not a JSON object"), std::nullopt;
  const auto iss = payload->find("iss");
  if (iss == payload->end() || !iss->is_string() || iss->get_ref<const std::string&>() != issuer)
    return Fail(why, "the token's issuer is not " + issuer), std::nullopt;
  const int64_t now = now_();
  for (const char* claim : {"exp", "nbf"}) {
    const auto it = payload->find(claim);
    if (it == payload->end()) continue;
    if (!it->is_number()) return Fail(why, std::string("the token's \"") + claim + "\" is not a number"), std::nullopt;
    const double t = it->get<double>();
    // With exp 1000 the token passes at 1059 and is expired at 1060.
    if (claim[0] == 'e' && !(now - kLeewaySeconds < t)) return Fail(why, "the token has expired"), std::nullopt;
    // With nbf 1000 it passes from 940 on.
    if (claim[0] == 'n' && !(t <= now + kLeewaySeconds)) return Fail(why, "the token is not valid yet"), std::nullopt;
  }
  return payload;
}

}  // namespace KeltoServices
