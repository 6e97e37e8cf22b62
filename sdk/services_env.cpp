/*
 * Loads the service settings, which are static members of ServicesEnv, from a JSON config file.
 * Load resolves the path with ConfigPath, reads the text and hands it to Apply, which checks the
 * whole object before it writes any setting. Tables tie string and integer keys to the members
 * they set and the values to fall back on, while the timeouts and BatchRequests are handled by
 * name. ResetToDefaults writes the fallbacks back. String and bound fallbacks are copied from the
 * members themselves, so those tables must be built before anything changes a setting.
 */
#include "sdk/services_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/settings/data_folder.h"

namespace KeltoConsts {
namespace {

// The fallback is a separate copy, so writes through the value pointer leave it intact for
// ResetToDefaults.
struct StringSetting {
  std::string_view key;
  std::string* value;
  std::string fallback;
};

std::vector<StringSetting>& StringSettings() {
  using E = ServicesEnv;
  // Built once, on the first call: each row pairs a member's address with a copy of what it holds
  // at that moment.
  static std::vector<StringSetting> table = {
      {"AuthServiceUrl", &E::AuthServiceUrl, E::AuthServiceUrl},
      {"HttpListenerUrl", &E::HttpListenerUrl, E::HttpListenerUrl},
      {"AssetLegacyServicesUrl", &E::AssetLegacyServicesUrl, E::AssetLegacyServicesUrl},
      {"SimpleAPIItemsUrl", &E::SimpleAPIItemsUrl, E::SimpleAPIItemsUrl},
      {"SimpleAPIAvatarsUrl", &E::SimpleAPIAvatarsUrl, E::SimpleAPIAvatarsUrl},
      {"AnalyticsUrl", &E::AnalyticsUrl, E::AnalyticsUrl},
      {"AnalyticsToken", &E::AnalyticsToken, E::AnalyticsToken},
      {"SmartContractUrl", &E::SmartContractUrl, E::SmartContractUrl},
      {"SmartContractAvatars", &E::SmartContractAvatars, E::SmartContractAvatars},
      {"SmartContractItems", &E::SmartContractItems, E::SmartContractItems},
      {"AuthIssuer", &E::AuthIssuer, E::AuthIssuer},
      {"AuthJwksUrl", &E::AuthJwksUrl, E::AuthJwksUrl},
      {"AuthAudience", &E::AuthAudience, E::AuthAudience},
  };
  return table;
}

// Only ResetToDefaults uses these two; unlike the string and bound fallbacks, they are not read
// from the members.
constexpr double kDefaultTimeout = 30.0;
constexpr double kDefaultLoginTimeout = 300.0;

// Keys whose value is a positive number of seconds.
bool IsSeconds(std::string_view key) { return key == "RequestTimeoutSeconds" || key == "LoginTimeoutSeconds"; }
constexpr int32_t kDefaultBatchLimit = 100;
constexpr int32_t kDefaultLegacyReadsInFlight = 4;

// Has no range of its own: Apply holds all of these to 1 through 100000, which fits int32_t.
struct IntSetting {
  std::string_view key;
  int32_t* value;
  int32_t fallback;
};

const std::vector<IntSetting>& IntSettings() {
  using E = ServicesEnv;
  static const std::vector<IntSetting> table = {
      {"BatchLimit", &E::BatchLimit, kDefaultBatchLimit},
      {"LegacyReadsInFlight", &E::LegacyReadsInFlight, kDefaultLegacyReadsInFlight},
  };
  return table;
}

// The pointer leads into a static table, so it stays valid; null tells Apply to try the next kind
// of setting.
const IntSetting* FindInt(std::string_view key) {
  for (const auto& s : IntSettings())
    if (s.key == key) return &s;
  return nullptr;
}

// Whole-number limits with their own ranges.
struct BoundSetting {
  std::string_view key;
  int64_t* value;
  // Both min and max are themselves allowed values.
  int64_t fallback, min, max;
};

const std::vector<BoundSetting>& BoundSettings() {
  using E = ServicesEnv;
  // The upper bounds are shifted as int64_t because 1 << 53 would overflow a 32-bit int.
  static const std::vector<BoundSetting> table = {
      {"MaxResponseBytes", &E::MaxResponseBytes, E::MaxResponseBytes, 1024, int64_t{1} << 30},
      {"MaxAssetsPerFetch", &E::MaxAssetsPerFetch, E::MaxAssetsPerFetch, 1, 1000000},
      {"ChainId", &E::ChainId, E::ChainId, 1, int64_t{1} << 53},
  };
  return table;
}

const BoundSetting* FindBound(std::string_view key) {
  for (const auto& s : BoundSettings())
    if (s.key == key) return &s;
  return nullptr;
}

// Takes the defaults before main, while the settings still hold them.
const bool g_defaultsTaken = (StringSettings(), BoundSettings(), true);

}  // namespace

std::filesystem::path ServicesEnv::ConfigPath(const std::filesystem::path& explicitPath) {
  if (!explicitPath.empty()) return explicitPath;
  // A variable that is set but empty counts as unset and falls through to the default folder.
  if (const char* env = std::getenv("KELTO_CONFIG"); env && *env) return env;
  return platform::ConfigFolder() / "kelto.json";
}

void ServicesEnv::Load(const std::filesystem::path& explicitPath) {
  // Repeats the first two choices of ConfigPath and must change with them, or a missing file that
  // was asked for would be skipped silently.
  const bool named = !explicitPath.empty() || (std::getenv("KELTO_CONFIG") && *std::getenv("KELTO_CONFIG"));
  const std::filesystem::path path = ConfigPath(explicitPath);
  std::error_code ec;
  // With an error_code, a failed lookup returns false instead of throwing, so it is handled as an
  // absent file.
  if (!std::filesystem::exists(path, ec)) {
    // Only the default location may be absent.
    if (named) throw ConfigError("config file \"" + path.string() + "\" does not exist", kelto::ErrorKind::NotFound);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ConfigError("config file \"" + path.string() + "\" cannot be read", kelto::ErrorKind::NotFound);
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file arrives here as empty text, which Apply rejects as malformed JSON.
  Apply(text.str(), path.string());
}

// Keys missing from the object keep their current values, not their defaults, so several calls
// layer over each other and {} changes nothing. The origin text is used only in error messages.
void ServicesEnv::Apply(std::string_view jsonText, std::string_view origin) {
  const std::string where = "config \"" + std::string(origin) + "\"";
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {
    throw ConfigError(where + ": malformed JSON: " + e.what());
  }
  if (!j.is_object()) throw ConfigError(where + ": the top level must be an object");
  // Check every key first so that a bad file changes nothing.
  for (const auto& [key, value] : j.items()) {
    if (IsSeconds(key)) {
      // The type test must come first, since get<double>() throws the library's own exception on a
      // non-number. 0 is refused, 0.5 is accepted.
      if (!value.is_number() || value.get<double>() <= 0)
        throw ConfigError(where + ": \"" + key + "\" must be a positive number", kelto::ErrorKind::OutOfRange);
      continue;
    }
    if (key == "BatchRequests") {
      if (!value.is_boolean()) throw ConfigError(where + ": \"BatchRequests\" must be true or false");
      continue;
    }
    if (const BoundSetting* b = FindBound(key)) {
      // A number written as 5.0 is not an integer to the parser and is refused. For ChainId, 0
      // fails and 1 passes.
      if (!value.is_number_integer() || value.get<int64_t>() < b->min || value.get<int64_t>() > b->max)
        throw ConfigError(where + ": \"" + key + "\" must be a whole number from " + std::to_string(b->min) +
                              " to " + std::to_string(b->max),
                          kelto::ErrorKind::OutOfRange);
      continue;
    }
    if (FindInt(key)) {
      if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 100000)
        throw ConfigError(where + ": \"" + key + "\" must be a whole number from 1 to 100000",
                          kelto::ErrorKind::OutOfRange);
      continue;
    }
    bool known = false;
    for (const auto& s : StringSettings())
      if (s.key == key) known = true;
    // Rejecting unknown keys makes a misspelled name an error rather than a setting that quietly
    // has no effect.
    if (!known) throw ConfigError(where + ": unknown key \"" + key + "\"");
    if (!value.is_string()) throw ConfigError(where + ": \"" + key + "\" must be a string");
  }
  // Relies on the pass above: types and ranges are already proven, so the conversions need no
  // checks here. A new kind of setting needs a branch in both passes.
  for (const auto& [key, value] : j.items()) {
    if (IsSeconds(key)) {
      (key == "LoginTimeoutSeconds" ? LoginTimeoutSeconds : RequestTimeoutSeconds) = value.get<double>();
      continue;
    }
    if (key == "BatchRequests") {
      BatchRequests = value.get<bool>();
      continue;
    }
    if (const IntSetting* setting = FindInt(key)) {
      *setting->value = static_cast<int32_t>(value.get<int64_t>());
      continue;
    }
    if (const BoundSetting* b = FindBound(key)) {
      *b->value = value.get<int64_t>();
      continue;
    }
    // Only string keys get this far, because the other kinds have continued.
    for (auto& s : StringSettings())
      if (s.key == key) *s.value = value.get<std::string>();
  }
}

void ServicesEnv::ResetToDefaults() {
  for (auto& s : StringSettings()) *s.value = s.fallback;
  RequestTimeoutSeconds = kDefaultTimeout;
  LoginTimeoutSeconds = kDefaultLoginTimeout;
  BatchRequests = false;
  // The table is const but its pointers are not, so the settings can still be written through it.
  for (const auto& s : IntSettings()) *s.value = s.fallback;
  for (const auto& s : BoundSettings()) *s.value = s.fallback;
}

}  // namespace KeltoConsts
