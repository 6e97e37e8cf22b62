/*
 * Finds the asset override file under the data folder and loads it into `assetOverride`.
 */
#include "sdk/services/kelto_debug.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings/data_folder.h"
#include "sdk/services_env.h"

namespace KeltoServices {

std::string KeltoDebug::OverrideFilePath() {
  return platform::DataFolder().string() + "/" + std::string(KeltoConsts::ServicesEnv::AssetsOverrideFilePath);
}

void KeltoDebug::LoadOverrideFile() {
  // Cleared first, so a file that is missing or fails to load leaves no overrides from an earlier
  // load.
  assetOverride.reset();
  const std::string path = OverrideFilePath();
  std::error_code ec;
  // With the error code, a failed lookup counts as no file instead of throwing.
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. An empty file passes and is then reported as "not
  // JSON".
  if (!in) {
    platform::Log::Error("KeltoDebug: Failed to read the asset override file " + path);
    return;
  }
  try {
    assetOverride = ParseAssetOverride(text.str());
  } catch (const OverrideFormatError& e) {
    platform::Log::Error("KeltoDebug: Failed to read the asset override file " + path + ": " + e.what());
  }
}

}  // namespace KeltoServices
