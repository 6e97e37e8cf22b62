/*
 * Checks a signed JWT in stages and answers through a callback. Check splits and screens the token
 * and sees that a key set for the current URL is in memory, from the cache file or a fetch;
 * Continue decides whether an unknown key merits another fetch; Finish verifies the signature and
 * then the claims. The stages share the cached key set with its URL and fetch time, and checks
 * that need a fetch queue in one waiting list. Fetch callbacks hold a plain pointer to the
 * verifier, so it must stay in place and outlive them.
 */
#include "sdk/auth/token_verifier.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/crypto/jws_signature.h"
#include "sdk/auth/convert.h"
#include "sdk/services_env.h"

namespace KeltoServices {
namespace {

using nlohmann::json;

// Strict Base64url without padding, as JWS writes it.
std::optional<std::string> Part(std::string_view text) {
  // Characters are screened before decoding, so "=" padding, whitespace and the "+" and "/" of
  // plain Base64 are refused whatever the decoder would accept. The cast keeps isalnum defined for
  // bytes above 127.
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return std::nullopt;
  try {
    const auto bytes = KeltoUtils::Convert::DecodeBase64(text);
    return std::string(bytes.begin(), bytes.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// JSON that is valid but not an object, such as an array or a number, gives none just as a parse
// error does, so callers can use find and contains without testing the type.
std::optional<json> ParseObject(const std::string& text) {
  try {
    json j = json::parse(text);
    if (j.is_object()) return j;
  } catch (const json::exception&) {
  }
  return std::nullopt;
}

// Relies on Check having limited the algorithm to ES256 and RS256, since whatever is not ES256
// maps to RSA here.
std::string_view KtyFor(std::string_view alg) { return alg == "ES256" ? "EC" : "RSA"; }

void NoKeySource(const std::string& url, const TokenVerifier::FetchDone& done) {
  done(std::nullopt, "no way to fetch the key set " + url);
}

// In an array one exactly equal string is enough and entries of other types are skipped: for the
// audience "game", ["web", 7, "game"] holds and "game2" does not.
bool AudienceHolds(const json& payload, const std::string& audience) {
  const auto aud = payload.find("aud");
  if (aud == payload.end()) return false;
  if (aud->is_string()) return aud->get_ref<const std::string&>() == audience;
  if (!aud->is_array()) return false;
  for (const json& a : *aud)
    if (a.is_string() && a.get_ref<const std::string&>() == audience) return true;
  return false;
}

}  // namespace

// What Check hands to the later stages, shared so that it lives until a fetch answers. The token
// keeps its original text because the signature covers the encoded header and payload, not the
// decoded ones.
struct TokenVerifier::Parsed {
  std::string token;
  std::string alg, kid;
  bool hasKid = false;
  // The position of the second dot: in "aaa.bbbb.cc" it is 8, and the first 8 characters,
  // "aaa.bbbb", are what was signed.
  size_t signingInputLength = 0;
  std::string payloadText, signature;
};

TokenVerifier::TokenVerifier()
    : fetch_(&NoKeySource), now_([] {
        // Whole seconds since the Unix epoch, the unit of "exp" and "nbf", so that the claims
        // compare with it directly.
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
      }) {}

// An empty fetcher becomes NoKeySource, so Fetch can call fetch_ untested and its waiters still
// get an answer.
void TokenVerifier::SetFetcher(Fetcher fetcher) { fetch_ = fetcher ? std::move(fetcher) : Fetcher(&NoKeySource); }
void TokenVerifier::SetClock(std::function<int64_t()> now) { now_ = std::move(now); }
// None for either value means the one from the settings, read at each use. The cached keys are not
// dropped here; a changed URL no longer equals cachedUrl_, and that makes the next check load or
// fetch another set.
void TokenVerifier::SetIssuer(std::optional<std::string> issuer, std::optional<std::string> jwksUrl) {
  issuer_ = std::move(issuer);
  jwksUrl_ = std::move(jwksUrl);
}
void TokenVerifier::SetCacheFile(std::function<std::filesystem::path()> file) { cacheFile_ = std::move(file); }
void TokenVerifier::ClearCache() {
  cachedUrl_.clear();
  fetchedAt_.reset();
  lastFetch_.reset();
  keys_ = json::array();
  // A fetch in flight may belong to an engine that is gone: its answer is dropped.
  ++fetchGeneration_;
  // With the URL cleared, the next Fetch starts a request of its own instead of joining the one
  // just dropped.
  fetchingUrl_.clear();
  waiting_.clear();
}

std::string TokenVerifier::Url() const { return jwksUrl_.value_or(KeltoConsts::ServicesEnv::AuthJwksUrl); }

// Every test comes before the first assignment, so a refused file leaves the set in memory as it
// was. The age of the set is not judged here; HasFreshKeys does that afterwards.
bool TokenVerifier::LoadCacheFile(const std::string& url) {
  const std::filesystem::path file = cacheFile_ ? cacheFile_() : std::filesystem::path();
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  const auto cached = ParseObject(text.str());
  if (!cached) return false;
  const auto u = cached->find("url"), at = cached->find("fetchedAt"), keys = cached->find("keys");
  if (u == cached->end() || !u->is_string() || u->get_ref<const std::string&>() != url) return false;
  if (at == cached->end() || !at->is_number_integer() || keys == cached->end() || !keys->is_array()) return false;
  keys_ = *keys;
  fetchedAt_ = at->get<int64_t>();
  cachedUrl_ = url;
  return true;
}

void TokenVerifier::SaveCacheFile() const {
  const std::filesystem::path file = cacheFile_ ? cacheFile_() : std::filesystem::path();
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The text goes to a neighbouring name first, so the cache file itself is not truncated while
  // the writing goes on. Errors stay silent because the set in memory serves without the file.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The block ends the stream's life, which flushes and closes the file before the rename moves
    // it.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << json{{"url", cachedUrl_}, {"fetchedAt", fetchedAt_.value_or(0)}, {"keys", keys_}}.dump();
    if (!out) return;
  }
  std::filesystem::rename(temp, file, ec);
}

// The age must be strictly below a day: a set fetched 86399 s ago is fresh, one fetched 86400 s
// ago is not.
bool TokenVerifier::HasFreshKeys() const {
  return cachedUrl_ == Url() && fetchedAt_ && now_() - *fetchedAt_ < kMaxKeySetAgeSeconds;
}

void TokenVerifier::Fetch(const std::string& url, std::function<void(bool, std::string)> then) {
  // Queued before the fetcher runs, since the fetcher may answer before it returns and the answer
  // goes to whoever is in the list by then.
  waiting_.push_back(std::move(then));
  if (fetchingUrl_ == url) return;  // joins the fetch in flight
  fetchingUrl_ = url;
  ++fetchCount_;
  lastFetch_ = now_();
  // A fetch for another URL also raises the generation, so the older answer is ignored and those
  // already waiting are served by the newer one.
  const uint64_t generation = ++fetchGeneration_;
  fetch_(url, [this, url, generation](std::optional<std::string> text, std::string error) {
    if (generation != fetchGeneration_) return;
    fetchingUrl_.clear();
    bool ok = false;
    std::string why;
    // A failed or malformed answer leaves keys_, cachedUrl_ and fetchedAt_ untouched, which is
    // what lets an old set go on serving.
    if (!text) {
      why = error.empty() ? "cannot fetch the key set " + url : error;
    } else if (const auto set = ParseObject(*text); !set || !set->contains("keys") || !(*set)["keys"].is_array()) {
      why = "the key set at " + url + " is not a JWKS object with \"keys\"";
    } else {
      keys_ = (*set)["keys"];
      cachedUrl_ = url;
      fetchedAt_ = now_();
      SaveCacheFile();
      ok = true;
    }
    // The list is emptied before the calls, and fetchingUrl_ was cleared above, so a waiter that
    // calls Fetch again starts a new request and does not disturb this loop.
    for (auto& waiter : std::exchange(waiting_, {})) waiter(ok, why);
  });
}

// The pointer leads into keys_ and holds only until the set is replaced, so Finish looks the key
// up again and is not handed one. With a "kid" the first match wins. Without one the type must be
// unique: a set of two RSA keys and one EC key settles ES256 but gives null for RS256.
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

void TokenVerifier::Check(std::string token, Done done) {
  const auto reject = [&](std::string why) { done(std::nullopt, std::move(why)); };
  auto parsed = std::make_shared<Parsed>();
  const size_t a = token.find('.');
  // Without a first dot b becomes npos too; searching from npos + 1 would wrap round to 0. The
  // test below then covers both a missing first and a missing second dot.
  const size_t b = a == std::string::npos ? a : token.find('.', a + 1);
  if (b == std::string::npos || token.find('.', b + 1) != std::string::npos) return reject("not a JWT of three parts");
  const auto headerText = Part(std::string_view(token).substr(0, a));
  auto payloadText = Part(std::string_view(token).substr(a + 1, b - a - 1));
  auto signatureText = Part(std::string_view(token).substr(b + 1));
  if (!headerText || !payloadText || !signatureText) return reject("a part of the JWT is not Base64url");
  const auto header = ParseObject(*headerText);
  if (!header) return reject("the JWT header is not a JSON object");
  const auto algIt = header->find("alg");
  parsed->alg = algIt != header->end() && algIt->is_string() ? algIt->get<std::string>() : "";
  // A missing "alg" or one that is not a string has become "" above and is refused here, before
  // any key is looked up.
  if (parsed->alg != "ES256" && parsed->alg != "RS256")
    return reject("the algorithm \"" + parsed->alg + "\" is not accepted");
  if (header->contains("crit")) return reject("the JWT header has critical extensions");
  const auto kidIt = header->find("kid");
  if (kidIt != header->end() && !kidIt->is_string()) return reject("the JWT header's \"kid\" is not a string");
  parsed->hasKid = kidIt != header->end();
  if (parsed->hasKid) parsed->kid = kidIt->get<std::string>();
  parsed->signingInputLength = b;
  parsed->payloadText = std::move(*payloadText);
  parsed->signature = std::move(*signatureText);
  // Moved only now, because the views decoded above point into this string.
  parsed->token = std::move(token);

  const std::string url = Url();
  // The file is tried only when memory holds no set for this URL. If it does not load, cachedUrl_
  // still differs and the check has to wait for a fetch; a failure then rejects the token, as
  // there is no older set to fall back on.
  if (cachedUrl_ != url) LoadCacheFile(url);
  if (cachedUrl_ != url) {
    Fetch(url, [this, parsed, done](bool ok, std::string why) {
      if (!ok) return done(std::nullopt, std::move(why));
      Continue(parsed, true, done);
    });
    return;
  }
  if (!HasFreshKeys()) {
    // An old set: fetch it again, and let the old one serve if that fails.
    Fetch(url, [this, parsed, done](bool ok, std::string) { Continue(parsed, ok, done); });
    return;
  }
  Continue(parsed, false, done);
}

// A set fetched just now makes a missing key final. After a failed refresh fetchedNow is false,
// but Fetch has already set lastFetch_, so the cooldown still applies: with a fetch started at
// 1000, an unknown key can start the next one from 1030. Within the cooldown the token goes
// straight to Finish, which rejects it for want of a key.
void TokenVerifier::Continue(const std::shared_ptr<Parsed>& token, bool fetchedNow, const Done& done) {
  if (!KeyFor(token->kid, token->hasKid, token->alg) && !fetchedNow &&
      (!lastFetch_ || now_() - *lastFetch_ >= kRefetchCooldownSeconds)) {
    // A key we have not seen: the issuer may have rotated its keys.
    Fetch(Url(), [this, token, done](bool ok, std::string why) {
      if (!ok) return done(std::nullopt, std::move(why));
      Finish(*token, done);
    });
    return;
  }
  Finish(*token, done);
}

void TokenVerifier::Finish(const Parsed& token, const Done& done) const {
  const auto reject = [&](std::string why) { done(std::nullopt, std::move(why)); };
  const json* key = KeyFor(token.kid, token.hasKid, token.alg);
  if (!key) return reject(token.hasKid ? "no key \"" + token.kid + "\" in the issuer's key set" : "no single key fits the JWT");
  const std::string_view signingInput = std::string_view(token.token).substr(0, token.signingInputLength);
  const std::vector<uint8_t> signature(token.signature.begin(), token.signature.end());
  std::string sigWhy;
  // The signature comes before the payload is parsed, so no claim is read from text that has not
  // been verified.
  if (!platform::crypto::VerifyJwsSignature(*key, token.alg, signingInput, signature, &sigWhy)) return reject(sigWhy);

  const auto payload = ParseObject(token.payloadText);
  if (!payload) return reject("the JWT payload is not a JSON object");
  const std::string issuer = issuer_.value_or(KeltoConsts::ServicesEnv::AuthIssuer);
  const auto iss = payload->find("iss");
  if (iss == payload->end() || !iss->is_string() || iss->get_ref<const std::string&>() != issuer)
    return reject("the token's issuer is not " + issuer);
  // Tested apart because the loop below skips an absent claim, which is meant for "nbf" alone.
  if (!payload->contains("exp")) return reject("the token has no \"exp\"");
  const int64_t now = now_();
  // The first letter tells the two claims apart. With now at 1000 and 60 s of leeway, "exp" must
  // be above 940 and "nbf" at most 1060.
  for (const char* claim : {"exp", "nbf"}) {
    const auto it = payload->find(claim);
    if (it == payload->end()) continue;
    if (!it->is_number()) return reject(std::string("the token's \"") + claim + "\" is not a number");
    const double t = it->get<double>();
    if (claim[0] == 'e' && !(now - kLeewaySeconds < t)) return reject("the token has expired");
    if (claim[0] == 'n' && !(t <= now + kLeewaySeconds)) return reject("the token is not valid yet");
  }
  const std::string& audience = KeltoConsts::ServicesEnv::AuthAudience;
  if (!audience.empty() && !AudienceHolds(*payload, audience))
    return reject("the token's audience does not name " + audience);
  done(*payload, "");
}

std::optional<json> TokenVerifier::Verify(std::string_view token, std::string* why) {
  struct Answer {
    bool given = false;
    std::optional<json> payload;
    std::string why;
  };
  // Shared: an answer that comes after the return goes nowhere, and the fetch still fills the cache.
  auto answer = std::make_shared<Answer>();
  Check(std::string(token), [answer](std::optional<json> payload, std::string reason) {
    *answer = {true, std::move(payload), std::move(reason)};
  });
  // The flag tells a rejection, which brings its own reason, from a check that is still waiting
  // for its fetch.
  if (!answer->given) answer->why = "the issuer's key set is being fetched";
  if (why) *why = answer->why;
  return answer->payload;
}

}  // namespace KeltoServices
