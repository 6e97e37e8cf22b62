#pragma once
// Where the game's advert settings come from: a JSON file
// {"appKey": "..."} named by $TARNFELL_ADS_CONFIG, else ads.json in the
// user's config folder (see data_folder.h). No key is built into the game:
// without the file, adverts stay off.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

class AdsConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AdsConfig {
  std::string appKey;           // empty: no key configured
  std::filesystem::path file;   // where it was looked for
};

// The file's path as described above.
std::filesystem::path AdsConfigPath();
// A missing file gives an empty key. A file that is not a JSON object with
// a string "appKey" throws AdsConfigError naming the file and the fault.
AdsConfig LoadAdsConfig(const std::filesystem::path& file);
AdsConfig LoadAdsConfig();

}  // namespace platform
