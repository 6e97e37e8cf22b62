#pragma once
// The SDK's service settings. The fixed names are constants; the deployment
// values (service URLs, contract addresses, the analytics token, the token
// issuer and its key set) come from a JSON config file whose keys are the
// names below. Absent keys keep their defaults, which point at the local
// development stack on loopback.
//
// Config file: the path given to Load, else $KELTO_CONFIG, else
// ConfigFolder()/kelto.json when it exists. Load once at start, before the
// SDK is used; the values are then read from the main thread only.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kelto/error.h"

namespace KeltoConsts {

/// A config file that cannot be read, or holds an unknown key or a value
/// of the wrong kind; the message names it.
class ConfigError : public kelto::Error {
 public:
  /// An error with `message` as its text; malformed unless told otherwise.
  explicit ConfigError(const std::string& message, kelto::ErrorKind kind = kelto::ErrorKind::Malformed)
      : kelto::Error(kind, "config file", message) {}
};

/// The SDK's settings: the deployment values, read from the config file
/// by Load, and the fixed names.
struct ServicesEnv {
  // ---- Deployment settings (config keys of the same name) ----
  /// The identity service's login page.
  static inline std::string AuthServiceUrl = "http://127.0.0.1:8787/login/";
  /// Where the browser login returns to this program (loopback).
  static inline std::string HttpListenerUrl = "http://127.0.0.1:6700/auth/";
  /// The legacy records service.
  static inline std::string AssetLegacyServicesUrl = "http://127.0.0.1:8788/asset-legacy";
  /// The simple asset service's item list.
  static inline std::string SimpleAPIItemsUrl = "http://127.0.0.1:8788/default/items/";
  /// The simple asset service's avatar list.
  static inline std::string SimpleAPIAvatarsUrl = "http://127.0.0.1:8788/default/avatars/";
  /// Where usage actions are reported.
  static inline std::string AnalyticsUrl = "http://127.0.0.1:8789/track";
  /// The analytics project's token.
  static inline std::string AnalyticsToken = "0d5e1c7a9b3f4e6d8c2a1b0f9e8d7c6b";
  /// The Ethereum JSON-RPC node the contracts are read from.
  static inline std::string SmartContractUrl = "http://127.0.0.1:8545";
  /// The avatar contract's address.
  static inline std::string SmartContractAvatars = "0xe78A0F7E598Cc8b0Bb87894B0F60dD2a88d6a8Ab";
  /// The item contract's address.
  static inline std::string SmartContractItems = "0x5b1869D9A4C187F2EAa108f3062412ecf0526b24";
  /// The id token's required "iss".
  static inline std::string AuthIssuer = "http://127.0.0.1:8787";
  /// Where the issuer's signing keys (a JWKS) are.
  static inline std::string AuthJwksUrl = "http://127.0.0.1:8787/.well-known/jwks.json";
  /// When set, the id token's "aud" must contain it; empty: "aud" is not checked.
  static inline std::string AuthAudience = "";
  /// Seconds a browser login waits for its token before it fails.
  static inline double LoginTimeoutSeconds = 300.0;
  /// Seconds after which an unanswered web request fails.
  static inline double RequestTimeoutSeconds = 30.0;
  /// Fetches send the tokenOfOwnerByIndex and the tokenURI calls as one
  /// JSON-RPC batch each (three round trips for any number of tokens), and
  /// legacy reads run up to LegacyReadsInFlight at once. Off: one call at a
  /// time, as the contracts are read without it.
  static inline bool BatchRequests = false;
  /// Calls per batch request; a longer batch is split into several requests.
  static inline int32_t BatchLimit = 100;
  /// Legacy reads in flight at once with BatchRequests; later ones wait.
  static inline int32_t LegacyReadsInFlight = 4;
  /// What an outside service may send. A response body over MaxResponseBytes
  /// fails its request; a balance of more than MaxAssetsPerFetch tokens fails
  /// the fetch; with ChainId set (above 0) a node whose eth_chainId differs
  /// fails every contract read.
  static inline int64_t MaxResponseBytes = 4 * 1024 * 1024;
  /// The largest balance a fetch accepts (see MaxResponseBytes).
  static inline int64_t MaxAssetsPerFetch = 10000;
  /// The chain the node must be on; 0 does not ask (see MaxResponseBytes).
  static inline int64_t ChainId = 0;

  // ---- Fixed names ----
  /// The page the login listener answers the browser with (a resource).
  static constexpr std::string_view AuthHttpResponseFileName = "HttpResponse";
  /// The query parameter that carries the id token back.
  static constexpr std::string_view HttpResultParameterName = "token";
  /// The settings key of the stored login, before "_" and the game id.
  static constexpr std::string_view TokenStoreKeyName = "lastKeltoUserToken";
  /// The command-line argument that carries a token.
  static constexpr std::string_view TokenComandLineArgName = "token";
  /// How many characters of the public key go into a usage report.
  static constexpr int32_t AnalyticsPublicKeyLength = 10;
  /// The default avatar filter (a resource).
  static constexpr std::string_view SmartContractAvatarsFilterName =
      "kelto-common-files/filters/kelto-avatar";
  /// The default item filter (a resource).
  static constexpr std::string_view SmartContractItemsFilterName =
      "kelto-common-files/filters/kelto-item";
  /// The asset override file, in the data folder.
  static constexpr std::string_view AssetsOverrideFilePath = "Kelto/kelto-assets-override.json";

  /// The config file that Load would read for `explicitPath` (may be empty):
  /// the explicit path, else $KELTO_CONFIG, else the default in the user's
  /// config folder. Empty when none applies.
  static std::filesystem::path ConfigPath(const std::filesystem::path& explicitPath = {});
  /// Reads the config file chosen by ConfigPath; no file means the defaults.
  /// An explicit or $KELTO_CONFIG file that is missing, malformed, or has an
  /// unknown key or a value of the wrong kind throws ConfigError naming it.
  static void Load(const std::filesystem::path& explicitPath = {});
  /// Applies the keys of one JSON object text; `origin` names it in errors.
  static void Apply(std::string_view jsonText, std::string_view origin);
  /// Puts every deployment setting back to its default (tests).
  static void ResetToDefaults();
};

}  // namespace KeltoConsts
