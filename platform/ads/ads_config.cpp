/*
 * Picks the settings path from the environment or the config folder, then reads the file whole and
 * checks it step by step, filling in the key only after the last check.
 */
#include "platform/ads/ads_config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/settings/data_folder.h"

namespace platform {

std::filesystem::path AdsConfigPath() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TARNFELL_ADS_CONFIG"); env && *env) return env;
  return ConfigFolder() / "ads.json";
}

AdsConfig LoadAdsConfig(const std::filesystem::path& file) {
  AdsConfig config;
  config.file = file;
  std::error_code ec;
  // With the error_code overload, a path that cannot be examined counts as missing too, instead of
  // throwing.
  if (!std::filesystem::exists(file, ec)) return config;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AdsConfigError("advert settings " + file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw AdsConfigError("advert settings " + file.string() + ": not JSON: " + e.what());
  }
  if (!j.is_object()) throw AdsConfigError("advert settings " + file.string() + ": not a JSON object");
  const auto it = j.find("appKey");
  if (it == j.end()) throw AdsConfigError("advert settings " + file.string() + ": no \"appKey\"");
  if (!it->is_string()) throw AdsConfigError("advert settings " + file.string() + ": \"appKey\" is not a string");
  // An empty string passes as well, and then reads the same as no key configured.
  config.appKey = it->get<std::string>();
  return config;
}

AdsConfig LoadAdsConfig() { return LoadAdsConfig(AdsConfigPath()); }

}  // namespace platform
